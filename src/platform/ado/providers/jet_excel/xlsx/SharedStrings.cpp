#include "platform/ado/providers/jet_excel/xlsx/SharedStrings.h"

#include "platform/ado/providers/jet_excel/xlsx/XmlPart.h"

namespace zelvik::ado::excel::xlsx {
namespace {

class SharedStringsHandler : public XmlHandler {
 public:
  explicit SharedStringsHandler(SharedStrings& out) : out_(out) {}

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
    if (inText_) item_ += text;
  }

 private:
  SharedStrings& out_;
  std::string item_;
  bool inItem_ = false, inPhonetic_ = false, inText_ = false;
};

}  // namespace

SharedStrings ReadSharedStrings(const ZipPackage& package, const std::string& partName) {
  SharedStrings strings;
  SharedStringsHandler handler(strings);
  ParseXmlPart(package, partName, handler);
  return strings;
}

}  // namespace zelvik::ado::excel::xlsx
