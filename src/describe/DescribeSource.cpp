#include <optional>

#include "describe/Describing.h"
#include "validator/StringFunctions.h"
#include "zelvik/Describe.h"

namespace zelvik {

namespace {

constexpr const char* kSource = "zelvik.describe";

// The encodings a configuration may be written in, by the names its
// declaration gives them.
std::string EncodingName(const std::string& asked) {
  std::string upper = validator::UpperCase(asked);
  if (upper == "UTF-8" || upper == "UTF8") return "UTF-8";
  if (upper == "GB2312" || upper == "GBK") return upper;
  throw Error(errc::InvalidArgument,
              "the encoding '" + asked + "' is none of utf-8, gb2312 and gbk", kSource);
}

}  // namespace

std::string DescribeSource(const DescribeOptions& options, DescribeReport* report) {
  DescribeReport local;
  DescribeReport& out = report != nullptr ? *report : local;
  out = DescribeReport{};
  // Parsed before the source is opened: a configuration that cannot be
  // updated is refused at once.
  std::optional<describe::ConfigurationEditor> editor;
  if (options.update) {
    try {
      editor.emplace(*options.update);
    } catch (const Error& error) {
      throw Error(error.Number(), "the configuration cannot be updated: " + error.Description(),
                  kSource);
    }
  } else {
    editor.emplace();
  }
  const std::string encoding =
      options.encoding.empty() && options.update
          ? editor->Encoding()
          : EncodingName(options.encoding.empty() ? "UTF-8" : options.encoding);
  describe::SourceReader reader(options.source, options.type);
  if (options.update) {
    describe::UpdateFacts(reader, options, *editor, out);
  } else {
    describe::WriteFacts(reader, options, *editor, out);
  }
  return editor->Encoded(encoding);
}

}  // namespace zelvik
