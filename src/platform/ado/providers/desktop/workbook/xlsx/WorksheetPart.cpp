#include "platform/ado/providers/desktop/workbook/xlsx/WorksheetPart.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "platform/ado/providers/desktop/workbook/xlsx/CellReference.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XmlPart.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XmlScannerImpl.h"
#include "platform/com/OleDate.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::xlsx {
namespace {

constexpr uint32_t kLastColumn = 16383;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Most numbers in a sheet are short decimals: digits, perhaps a point and
// more digits, at most 2^53 and 22 places. A double holds both the digits
// and the power of ten exactly, so one division rounds the value correctly,
// as from_chars rounds it; anything else goes to from_chars.
bool ParseShortDecimal(std::string_view text, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Up to this, ten times the digits and one more digit stay below 2^53.
  constexpr uint64_t kRoom = ((uint64_t{1} << 53) - 10) / 10;
  constexpr size_t kMostPlaces = std::size(kPowers) - 1;
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint64_t digits = 0;
  const size_t wholeStart = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (digits > kRoom) return false;
    digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  if (i == wholeStart) return false;
  size_t places = 0;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (digits > kRoom || places == kMostPlaces) return false;
      digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
      ++places;
    }
    if (places == 0) return false;
  }
  if (i != text.size()) return false;
  value = static_cast<double>(digits) / kPowers[places];
  if (negative) value = -value;
  return true;
}

// Whether the text is digits, perhaps after a minus sign, perhaps with a
// point and more digits: a number, whose value need not be read where only
// its kind is kept. Quicker than reading it.
bool IsPlainDecimal(std::string_view text) {
  const auto digits = [&](size_t from) {
    size_t i = from;
    while (i < text.size() && static_cast<unsigned char>(text[i] - '0') <= 9) ++i;
    return i;
  };
  const size_t whole = text.starts_with('-') ? 1 : 0;
  const size_t point = digits(whole);
  if (point == whole) return false;
  if (point == text.size()) return true;
  return text[point] == '.' && point + 1 < text.size() && digits(point + 1) == text.size();
}

// Indices and row numbers are mostly a few plain digits, which no integer
// type here overflows on.
template <typename Number>
bool ParsePlainDigits(std::string_view text, Number& value) {
  static_assert(sizeof(Number) >= sizeof(uint32_t));
  if (text.empty() || text.size() > 9) return false;
  uint32_t digits = 0;
  for (char c : text) {
    const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
    if (digit > 9) return false;
    digits = digits * 10 + digit;
  }
  value = static_cast<Number>(digits);
  return true;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  if constexpr (std::is_integral_v<Number>) {
    if (ParsePlainDigits(text, value)) return true;
  }
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if constexpr (std::is_same_v<Number, double>) {
    if (ParseShortDecimal(text, value)) return true;
  }
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Whether a name or attribute value is `literal`, without a call: the
// handler asks this several times for each of millions of elements.
template <size_t N>
[[gnu::always_inline]] inline bool Named(std::string_view name, const char (&literal)[N]) {
  return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

enum class CellType : uint8_t { Number, Shared, FormulaText, Inline, Boolean, Error, Date };

CellType TypeOf(std::string_view t) {
  if (t.empty() || Named(t, "n")) return CellType::Number;
  if (Named(t, "s")) return CellType::Shared;
  if (Named(t, "str")) return CellType::FormulaText;
  if (Named(t, "inlineStr")) return CellType::Inline;
  if (Named(t, "b")) return CellType::Boolean;
  if (Named(t, "e")) return CellType::Error;
  if (Named(t, "d")) return CellType::Date;
  return CellType::Number;
}

// A cell's value or inline text as it arrives. Nearly always it is one run
// of the scanner's piece, kept as a view until the piece goes; otherwise,
// or once more text joins it, a copy.
class CellText {
 public:
  void Clear() {
    view_ = {};
    copy_.clear();
    copied_ = false;
  }
  // Never a view without bytes behind it, even when empty: memcpy and its
  // kin take no null pointer.
  std::string_view View() const {
    return copied_ || view_.empty() ? std::string_view(copy_) : view_;
  }

  void AppendView(std::string_view text) {
    if (!copied_ && view_.empty()) {
      view_ = text;
    } else {
      Append(text);
    }
  }
  void Append(std::string_view text) {
    Copy();
    copy_ += text;
  }
  // Before the text it views is gone.
  void Copy() {
    if (copied_) return;
    copy_.assign(view_);
    view_ = {};
    copied_ = true;
  }

 private:
  std::string_view view_;
  std::string copy_;
  bool copied_ = false;
};

class WorksheetHandler final : public XmlHandler {
 public:
  WorksheetHandler(std::string_view part, const CellContext& context, WorkbookSink& sink)
      : part_(part), context_(context), sink_(sink) {}

  // The scanner calls these directly, millions of times: the choice by name
  // and a cell's attributes are read in its loop (a call for each cell there
  // cost more than the work), the cell's value out of it.
  [[gnu::always_inline]] void StartElement(std::string_view name,
                                           const XmlAttributes& attributes) override {
    if (Named(name, "v")) {
      if (inCell_) {
        inValue_ = true;
        hasValue_ = true;
      }
    } else if (Named(name, "c")) {
      StartCell(attributes);
    } else if (Named(name, "t")) {
      inInlineText_ = inInline_ && !inPhonetic_;
    } else if (Named(name, "row")) {
      StartRow(attributes);
    } else if (Named(name, "is")) {
      if (inCell_) {
        inInline_ = true;
        hasInline_ = true;
      }
    } else if (Named(name, "rPh")) {
      inPhonetic_ = true;
    } else if (Named(name, "dimension")) {
      Dimension(attributes.Find("ref").value_or(""));
    }
  }

  [[gnu::always_inline]] void EndElement(std::string_view name) override {
    if (Named(name, "v")) {
      inValue_ = false;
    } else if (Named(name, "c")) {
      if (inCell_) EndCell();
    } else if (Named(name, "t")) {
      inInlineText_ = false;
    } else if (Named(name, "is")) {
      inInline_ = false;
    } else if (Named(name, "rPh")) {
      inPhonetic_ = false;
    }
  }

  [[gnu::always_inline]] void Text(std::string_view text) override {
    if (inValue_) {
      Limit(value_, text);
      value_.Append(text);
    } else if (inInlineText_) {
      Limit(inline_, text);
      inline_.Append(text);
    }
  }

  // The scanner's runs of text that stay where they are until PieceEnds.
  [[gnu::always_inline]] void PieceText(std::string_view text) {
    if (inValue_) {
      Limit(value_, text);
      value_.AppendView(text);
    } else if (inInlineText_) {
      Limit(inline_, text);
      inline_.AppendView(text);
    }
  }

  void PieceEnds() {
    value_.Copy();
    inline_.Copy();
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw Error(errc::DataAccess,
                "the workbook is damaged: in '" + std::string(part_) + "', " + why, "Workbook");
  }

  void Limit(const CellText& to, std::string_view text) const {
    if (text.size() > context_.longestText - to.View().size()) {
      ThrowTooLarge("one of its cells' texts", context_.longestText);
    }
  }

  std::string Where() const {
    return "the cell in row " + std::to_string(cellRow_ + 1) + ", column " +
           std::to_string(cellColumn_ + 1);
  }

  void Dimension(std::string_view ref) {
    const size_t colon = ref.find(':');
    const std::string_view last = colon == std::string_view::npos ? ref : ref.substr(colon + 1);
    // A dimension that does not parse is only a hint gone wrong: the cells still count.
    const std::optional<CellReference> reference = ParseCellReference(last);
    if (reference && reference->row && reference->column) {
      sink_.SetDimension(*reference->row, static_cast<uint16_t>(*reference->column));
    }
  }

  void StartRow(const XmlAttributes& attributes) {
    if (auto r = attributes.Find("r")) {
      uint32_t number = 0;
      if (!ParseNumber(*r, number) || number == 0 || number > 1048576) {
        Fail("a row number '" + std::string(*r) + "' is invalid");
      }
      row_ = number - 1;
    } else {
      row_ = started_ ? row_ + 1 : 0;
    }
    started_ = true;
    valuesKeptBelow_ = sink_.ValuesKeptBelow();
    nextColumn_ = 0;
  }

  [[gnu::always_inline]] void StartCell(const XmlAttributes& attributes) {
    inCell_ = true;
    hasValue_ = hasInline_ = false;
    value_.Clear();
    inline_.Clear();
    cellRow_ = row_;
    // One pass for the three that matter, each the first of its name.
    const std::string_view* r = nullptr;
    const std::string_view* t = nullptr;
    const std::string_view* s = nullptr;
    for (const XmlAttribute& attribute : attributes.All()) {
      if (attribute.localName.size() != 1) continue;
      const std::string_view** slot = attribute.localName[0] == 'r'   ? &r
                                      : attribute.localName[0] == 't' ? &t
                                      : attribute.localName[0] == 's' ? &s
                                                                      : nullptr;
      if (slot != nullptr && *slot == nullptr) *slot = &attribute.value;
    }
    if (r != nullptr) {
      if (!ParseCellPosition(*r, cellRow_, cellColumn_)) {
        Fail("a cell reference '" + std::string(*r) + "' is invalid");
      }
    } else {
      if (nextColumn_ > kLastColumn) Fail("a row holds more cells than a sheet has columns");
      cellColumn_ = nextColumn_;
    }
    nextColumn_ = cellColumn_ + 1;
    type_ = TypeOf(t != nullptr ? *t : std::string_view());
    format_ = CellValue::Format::General;
    if (s != nullptr) {
      size_t index = 0;
      if (ParseNumber(*s, index) && index < context_.formats->size()) {
        format_ = (*context_.formats)[index];
      }
    }
  }

  [[gnu::noinline]] void EndCell() {
    inCell_ = inValue_ = inInline_ = inInlineText_ = false;
    CellValue value;
    const std::string_view text = value_.View();
    switch (type_) {
      case CellType::Number: {
        if (!hasValue_) return;
        value.format = format_;
        if (cellRow_ >= valuesKeptBelow_ && IsPlainDecimal(text)) break;
        // Most values are short decimals with nothing around them.
        if (!ParseShortDecimal(text, value.number)) {
          const std::string_view number = Trimmed(text);
          if (number.empty()) return;
          if (!ParseNumber(number, value.number)) Fail(Where() + " holds no number");
        }
        if (format_ == CellValue::Format::Date && context_.date1904) {
          value.number += static_cast<double>(com::kDate1904Start);
        }
        break;
      }
      case CellType::Shared: {
        if (!hasValue_) return;
        uint32_t index = 0;
        if (!ParseNumber(text, index) || index >= context_.strings->Size()) {
          Fail(Where() + " names a shared string that does not exist");
        }
        value.kind = CellValue::Kind::Text;
        value.text = context_.strings->At(index);
        value.sharedString = index;
        break;
      }
      case CellType::FormulaText:
        if (!hasValue_) return;
        value.kind = CellValue::Kind::Text;
        value.text = text;
        break;
      case CellType::Inline:
        if (!hasInline_) return;
        value.kind = CellValue::Kind::Text;
        value.text = inline_.View();
        break;
      case CellType::Boolean: {
        if (!hasValue_) return;
        const std::string_view flag = Trimmed(text);
        value.kind = CellValue::Kind::Boolean;
        value.number = flag == "1" || flag == "true" ? 1 : 0;
        break;
      }
      case CellType::Error:
        if (!hasValue_) return;
        value.kind = CellValue::Kind::Error;
        break;
      case CellType::Date: {
        if (!hasValue_) return;
        const std::optional<double> serial = ParseIsoDate(Trimmed(text));
        if (!serial) Fail(Where() + " holds no date");
        value.number = *serial;
        value.format = CellValue::Format::Date;
        break;
      }
    }
    sink_.AddCell(cellRow_, static_cast<uint16_t>(cellColumn_), value);
  }

  std::string_view part_;
  const CellContext& context_;
  WorkbookSink& sink_;
  bool started_ = false;
  uint32_t row_ = 0;
  uint32_t nextColumn_ = 0;
  uint32_t valuesKeptBelow_ = UINT32_MAX;  // as the sink said at the row's start
  bool inCell_ = false, inValue_ = false, inInline_ = false, inInlineText_ = false;
  bool inPhonetic_ = false, hasValue_ = false, hasInline_ = false;
  uint32_t cellRow_ = 0, cellColumn_ = 0;
  CellType type_ = CellType::Number;
  CellValue::Format format_ = CellValue::Format::General;
  CellText value_, inline_;
};

}  // namespace

std::optional<double> ParseIsoDate(std::string_view text) {
  const auto digits = [&](size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (!digits(0, 4, year) || text.size() < 10 || text[4] != '-' || !digits(5, 2, month) ||
      text[7] != '-' || !digits(8, 2, day) || month < 1 || month > 12 || day < 1 || day > 31) {
    return std::nullopt;
  }
  double serial = static_cast<double>(com::OleDayNumber(year, month, day));
  std::string_view rest = text.substr(10);
  if (rest.empty()) return serial;
  int hour = 0, minute = 0, second = 0;
  if (rest.size() < 9 || rest[0] != 'T' || !digits(11, 2, hour) || rest[3] != ':' ||
      !digits(14, 2, minute) || rest[6] != ':' || !digits(17, 2, second) || hour > 23 ||
      minute > 59 || second > 60) {
    return std::nullopt;
  }
  double fraction = 0;
  rest = rest.substr(9);
  if (!rest.empty() && rest.front() == '.') {
    double scale = 0.1;
    rest.remove_prefix(1);
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      fraction += (rest.front() - '0') * scale;
      scale /= 10;
      rest.remove_prefix(1);
    }
  }
  if (rest == "Z") rest = {};
  if (!rest.empty()) return std::nullopt;
  return serial + (hour * 3600 + minute * 60 + second + fraction) / 86400.0;
}

void ReadWorksheetPart(const ZipPackage& package, const std::string& partName,
                       const CellContext& context, WorkbookSink& sink) {
  // The shortest cell with a value: <c><v>1</v></c>.
  constexpr uint64_t kShortestCell = 15;
  // Parts this large inflate on a second thread while the scanner reads.
  constexpr uint64_t kInflatedAhead = uint64_t{8} << 20;
  const uint64_t mostBytes = package.MostBytes(partName);
  if (context.parser != SheetParser::Libxml) {
    sink.SetMostCells(mostBytes / kShortestCell);
    bool scanned = false;
    {
      WorksheetHandler handler(partName, context, sink);
      const std::unique_ptr<PartReader> part = package.Open(partName, mostBytes >= kInflatedAhead);
      scan::Scanner<WorksheetHandler> scanner(handler);
      scanned = scanner.Run([&](size_t carry) { return part->Next(carry); });
    }
    if (scanned) return;
    if (context.parser == SheetParser::ScannerOnly) {
      throw Error(errc::DataAccess,
                  "the part '" + partName + "' holds XML that the scanner leaves to libxml2",
                  "Workbook");
    }
    sink.DiscardSheetCells();
  }
  sink.SetMostCells(mostBytes / kShortestCell);
  WorksheetHandler handler(partName, context, sink);
  ParseXmlPart(package, partName, handler);
}

}  // namespace zelvik::ado::excel::xlsx
