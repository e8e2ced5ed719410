#include "platform/ado/providers/desktop/workbook/xlsx/Styles.h"

#include <charconv>
#include <map>

#include "platform/ado/providers/desktop/workbook/biff/NumberFormat.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XmlPart.h"

namespace zelvik::ado::excel::xlsx {
namespace {

int ParseId(std::optional<std::string_view> text) {
  int id = 0;
  if (!text) return 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), id);
  return error == std::errc() && end == text->data() + text->size() ? id : 0;
}

class StylesHandler : public XmlHandler {
 public:
  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    if (name == "numFmt") {
      codes[ParseId(attributes.Find("numFmtId"))] = attributes.Find("formatCode").value_or("");
    } else if (name == "cellXfs") {
      inCellFormats_ = true;
    } else if (name == "xf" && inCellFormats_) {
      formatIds.push_back(ParseId(attributes.Find("numFmtId")));
    }
  }
  void EndElement(std::string_view name) override {
    if (name == "cellXfs") inCellFormats_ = false;
  }

  std::map<int, std::string> codes;
  std::vector<int> formatIds;

 private:
  bool inCellFormats_ = false;
};

}  // namespace

CellValue::Format FormatOf(int formatId, const std::string* code) {
  if (formatId >= 0 && formatId <= 0xFFFF) {
    if (auto builtIn = biff::BuiltInFormat(static_cast<uint16_t>(formatId))) return *builtIn;
  }
  if (code != nullptr) return biff::ClassifyFormatCode(*code);
  // Accounting formats with the locale's currency symbol.
  if (formatId == 42 || formatId == 44) return CellValue::Format::Currency;
  return CellValue::Format::General;
}

std::vector<CellValue::Format> ReadCellFormats(const ZipPackage& package,
                                               const std::string& partName,
                                               const WorkbookLimits& limits) {
  StylesHandler handler;
  ParseXmlPart(package, partName, handler, limits.describingPartBytes);
  std::vector<CellValue::Format> formats;
  formats.reserve(handler.formatIds.size());
  for (int id : handler.formatIds) {
    auto code = handler.codes.find(id);
    formats.push_back(FormatOf(id, code == handler.codes.end() ? nullptr : &code->second));
  }
  return formats;
}

}  // namespace zelvik::ado::excel::xlsx
