#include "maker/Catalogue.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "zelvik/Error.h"

namespace zelvik::maker {

Catalogue Catalogue::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw Error(errc::ItemNotFound, "cannot read the message catalogue " + file.string(),
                "ResourceText");
  }
  std::ostringstream content;
  content << in.rdbuf();
  return Parse(content.str());
}

Catalogue Catalogue::Parse(std::string_view content) {
  Catalogue catalogue;
  while (!content.empty()) {
    size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    size_t separator = line.find('=');
    if (separator == std::string_view::npos) continue;
    catalogue.texts_.insert_or_assign(std::string(line.substr(0, separator)),
                                      std::string(line.substr(separator + 1)));
  }
  return catalogue;
}

std::optional<std::string> Catalogue::Find(std::string_view key) const {
  auto found = texts_.find(std::string(key));
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

std::string FillArguments(std::string_view text, const VariantArray& arguments) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    size_t digits = i + 1;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (text[i] != '%' || digits == i + 1) {
      result += text[i++];
      continue;
    }
    int64_t index =
        std::strtoll(std::string(text.substr(i + 1, digits - i - 1)).c_str(), nullptr, 10);
    if (index < arguments.lowerBound || index > arguments.UpperBound()) {
      result.append(text.substr(i, digits - i));
    } else {
      const Variant& value = arguments.At(static_cast<int32_t>(index));
      // A value without text (Null, an object without a default value) fills nothing.
      try {
        result += value.ToText();
      } catch (const Error&) {
      }
    }
    i = digits;
  }
  return result;
}

}  // namespace zelvik::maker
