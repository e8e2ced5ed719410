#include "platform/ado/providers/desktop/workbook/xlsx/WorkbookPart.h"

#include <charconv>

#include "platform/ado/providers/desktop/workbook/xlsx/XmlPart.h"

namespace zelvik::ado::excel::xlsx {
namespace {

bool IsTrue(std::string_view value) { return value == "1" || value == "true"; }

class WorkbookHandler : public XmlHandler {
 public:
  explicit WorkbookHandler(WorkbookPart& out) : out_(out) {}

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "workbookPr") {
      out_.date1904 = IsTrue(attributes.Find("date1904").value_or(""));
    } else if (name == "sheet") {
      WorkbookPart::Sheet sheet;
      sheet.name = AsText(attributes.Find("name").value_or(""));
      sheet.relationshipId = attributes.Find("id").value_or("");
      const std::string_view state = attributes.Find("state").value_or("visible");
      sheet.visible = state != "hidden" && state != "veryHidden";
      out_.sheets.push_back(std::move(sheet));
    } else if (name == "definedName") {
      WorkbookPart::Name defined;
      defined.name = AsText(attributes.Find("name").value_or(""));
      if (auto local = attributes.Find("localSheetId")) {
        int index = 0;
        auto [end, error] = std::from_chars(local->data(), local->data() + local->size(), index);
        if (error == std::errc() && end == local->data() + local->size()) {
          defined.localSheet = index;
        }
      }
      out_.names.push_back(std::move(defined));
      inName_ = true;
    }
  }

  void EndElement(std::string_view name) override {
    if (name == "definedName") inName_ = false;
  }

  void Text(std::string_view text) override {
    if (inName_) out_.names.back().formula += text;
  }

 private:
  WorkbookPart& out_;
  bool inName_ = false;
};

}  // namespace

WorkbookPart ReadWorkbookPart(const ZipPackage& package, const std::string& partName,
                              const WorkbookLimits& limits) {
  WorkbookPart workbook;
  WorkbookHandler handler(workbook);
  ParseXmlPart(package, partName, handler, limits.describingPartBytes);
  return workbook;
}

}  // namespace zelvik::ado::excel::xlsx
