#include "platform/ado/providers/desktop/workbook/xlsx/SharedStrings.h"

#include "platform/ado/providers/desktop/workbook/xlsx/XmlPart.h"

namespace zelvik::ado::excel::xlsx {
namespace {

class SharedStringsHandler : public XmlHandler {
 public:
  SharedStringsHandler(SharedStrings& out, uint64_t longestText)
      : out_(out), longestText_(longestText) {}

  void StartElement(std::string_view name, const XmlAttributes&) override {
    if (name == "si") {
      item_.clear();
      inItem_ = true;
    } else if (name == "rPh") {
      inPhonetic_ = true;
    } else if (name == "t") {
      inText_ = inItem_ && !inPhonetic_;
    }
  }

  void EndElement(std::string_view name) override {
    if (name == "si") {
      out_.Append(item_);
      inItem_ = false;
    } else if (name == "rPh") {
      inPhonetic_ = false;
    } else if (name == "t") {
      inText_ = false;
    }
  }

  void Text(std::string_view text) override {
    if (!inText_) return;
    if (text.size() > longestText_ - item_.size()) {
      ThrowTooLarge("one of its shared texts", longestText_);
    }
    item_ += text;
  }

 private:
  SharedStrings& out_;
  uint64_t longestText_;
  std::string item_;
  bool inItem_ = false, inPhonetic_ = false, inText_ = false;
};

}  // namespace

void SharedStrings::Append(std::string_view text) {
  bytes_ += text.size() + sizeof(std::string_view);
  if (bytes_ > mostBytes_) ThrowTooLarge("its shared texts", mostBytes_);
  texts_.push_back(arena_.Keep(text));
}

SharedStrings ReadSharedStrings(const ZipPackage& package, const std::string& partName,
                                const WorkbookLimits& limits) {
  SharedStrings strings(limits.textBytes);
  SharedStringsHandler handler(strings, limits.textLength);
  ParseXmlPart(package, partName, handler);
  return strings;
}

}  // namespace zelvik::ado::excel::xlsx
