#include "platform/ado/providers/desktop/workbook/TableRange.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/text/LetterCase.h"
#include "zelvik/Variant.h"

namespace zelvik::ado::excel {
namespace {

// Jet reads no more fields than a table of its own may have.
constexpr uint32_t kMaxColumns = 255;
constexpr size_t kMaxTextLength = 255;

struct UsedRange {
  uint32_t lastRow;
  uint16_t lastColumn;
};

UsedRange Used(const SheetData& sheet) {
  UsedRange used{sheet.cells.lastRow, sheet.cells.lastColumn};
  if (sheet.dimension) {
    used.lastRow = std::max(used.lastRow, sheet.dimension->first);
    used.lastColumn = std::max(used.lastColumn, sheet.dimension->second);
  }
  return used;
}

uint16_t ColumnCount(uint32_t first, uint32_t last) {
  return static_cast<uint16_t>(std::min(last - first + 1, kMaxColumns));
}

std::string HeaderText(const WorkbookModel& model, const SheetData& sheet, uint32_t row,
                       uint16_t column) {
  switch (sheet.Kind(row, column)) {
    case CellKind::Text:
      return std::string(model.strings.View(static_cast<uint32_t>(sheet.Slot(row, column).text)));
    case CellKind::Number:
    case CellKind::Currency:
    case CellKind::Date:
      return Variant(sheet.Slot(row, column).number).ToText();
    case CellKind::Boolean:
      return sheet.Slot(row, column).number != 0 ? "TRUE" : "FALSE";
    case CellKind::Empty:
    case CellKind::EmptyText:
    case CellKind::Error:
      return {};
  }
  return {};
}

std::string Sanitised(std::string_view header) {
  while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
  std::string name;
  name.reserve(header.size());
  for (char c : header) {
    switch (c) {
      case '.':
        name += '#';
        break;
      case '!':
      case '`':
        name += '_';
        break;
      case '[':
        name += '(';
        break;
      case ']':
        name += ')';
        break;
      default:
        name += static_cast<unsigned char>(c) < 0x20 ? '_' : c;
    }
  }
  return name;
}

size_t CharacterCount(std::string_view utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

TableRange SheetRange(const WorkbookModel& model, int sheet) {
  const SheetData& data = model.sheets[sheet];
  TableRange range;
  range.sheet = sheet;
  if (!data.cells.hasCells) return range;
  const UsedRange used = Used(data);
  range.headerRow = data.cells.firstRow;
  range.firstDataRow = data.cells.firstRow + 1;
  range.endRow = used.lastRow + 1;
  range.firstColumn = data.cells.firstColumn;
  range.columnCount = ColumnCount(data.cells.firstColumn, used.lastColumn);
  return range;
}

std::optional<TableRange> NameRange(const WorkbookModel& model, const DefinedName& name) {
  if (name.rangeSheet < 0 || static_cast<size_t>(name.rangeSheet) >= model.sheets.size()) {
    return std::nullopt;
  }
  const SheetData& data = model.sheets[name.rangeSheet];
  if (data.info.kind != SheetInfo::Kind::Worksheet || name.firstRow > name.lastRow ||
      name.firstColumn > name.lastColumn) {
    return std::nullopt;
  }
  const UsedRange used = data.cells.hasCells ? Used(data) : UsedRange{0, 0};
  TableRange range;
  range.sheet = name.rangeSheet;
  range.headerRow = name.firstRow;
  range.firstDataRow = name.firstRow + 1;
  range.endRow = std::max(range.firstDataRow, std::min(name.lastRow, used.lastRow) + 1);
  range.firstColumn = name.firstColumn;
  const uint32_t lastColumn =
      std::max<uint32_t>(name.firstColumn, std::min(name.lastColumn, used.lastColumn));
  range.columnCount = ColumnCount(name.firstColumn, lastColumn);
  return range;
}

std::vector<std::string> ColumnNames(const WorkbookModel& model, const TableRange& range) {
  const SheetData& sheet = model.sheets[range.sheet];
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (uint16_t i = 0; i < range.columnCount; ++i) {
    std::string name;
    if (range.headerRow) {
      name = Sanitised(
          HeaderText(model, sheet, *range.headerRow, static_cast<uint16_t>(range.firstColumn + i)));
    }
    if (name.empty()) name = "F" + std::to_string(i + 1);
    std::string unique = name;
    for (int suffix = 1; taken.contains(text::Lowered(unique)); ++suffix) {
      unique = name + std::to_string(suffix);
    }
    taken.insert(text::Lowered(unique));
    names.push_back(std::move(unique));
  }
  return names;
}

ColumnType GuessColumnType(const WorkbookModel& model, const TableRange& range, uint16_t column) {
  const SheetData& sheet = model.sheets[range.sheet];
  const uint16_t sheetColumn = static_cast<uint16_t>(range.firstColumn + column);
  // Votes in the order that breaks ties.
  constexpr std::array kOrder = {ColumnType::Number, ColumnType::Currency, ColumnType::Date,
                                 ColumnType::Text, ColumnType::Boolean};
  std::array<uint32_t, kOrder.size()> votes{};
  bool longText = false;
  const uint32_t end = std::min(range.endRow, range.firstDataRow + kTypeGuessRows);
  for (uint32_t row = range.firstDataRow; row < end; ++row) {
    switch (sheet.Kind(row, sheetColumn)) {
      case CellKind::Number:
        ++votes[0];
        break;
      case CellKind::Currency:
        ++votes[1];
        break;
      case CellKind::Date:
        ++votes[2];
        break;
      case CellKind::Text:
        ++votes[3];
        longText = longText || CharacterCount(model.strings.View(static_cast<uint32_t>(
                                   sheet.Slot(row, sheetColumn).text))) > kMaxTextLength;
        break;
      case CellKind::EmptyText:
        ++votes[3];
        break;
      case CellKind::Boolean:
        ++votes[4];
        break;
      case CellKind::Empty:
      case CellKind::Error:
        break;
    }
  }
  size_t best = 3;  // text when nothing was sampled
  uint32_t most = 0;
  for (size_t i = 0; i < votes.size(); ++i) {
    if (votes[i] > most) {
      most = votes[i];
      best = i;
    }
  }
  if (kOrder[best] == ColumnType::Text && longText) return ColumnType::Memo;
  return kOrder[best];
}

}  // namespace zelvik::ado::excel
