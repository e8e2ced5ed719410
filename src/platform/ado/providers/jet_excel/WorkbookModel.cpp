#include "platform/ado/providers/jet_excel/WorkbookModel.h"

#include <algorithm>
#include <string>

#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

// The largest sheet the file formats allow.
constexpr uint32_t kMaxRows = 1048576;
constexpr uint32_t kMaxColumns = 16384;
// Cells are held densely per column, so a sparse file could ask for far more
// than it holds; this bounds what one workbook may take (about 1.2 GB).
constexpr uint64_t kMaxCellsHeld = uint64_t{128} << 20;

[[noreturn]] void Fail(const std::string& why) {
  throw Error(errc::DataAccess, "the workbook is damaged: " + why, "Workbook");
}

CellKind KindOf(const CellValue& value) {
  switch (value.kind) {
    case CellValue::Kind::Number:
      switch (value.format) {
        case CellValue::Format::Date:
          return CellKind::Date;
        case CellValue::Format::Currency:
          return CellKind::Currency;
        case CellValue::Format::General:
          return CellKind::Number;
      }
      return CellKind::Number;
    case CellValue::Kind::Text:
      return CellKind::Text;
    case CellValue::Kind::Boolean:
      return CellKind::Boolean;
    case CellValue::Kind::Error:
      return CellKind::Error;
  }
  return CellKind::Error;
}

}  // namespace

SheetData& WorkbookBuilder::Current() {
  if (current_ < 0) Fail("a cell lies outside any sheet");
  return model_.sheets[current_];
}

void WorkbookBuilder::AddSheet(const SheetInfo& sheet) {
  model_.sheets.emplace_back();
  model_.sheets.back().info = sheet;
}

void WorkbookBuilder::AddDefinedName(const DefinedName& name) { model_.names.push_back(name); }

void WorkbookBuilder::BeginSheetCells(int sheet) {
  if (sheet < 0 || static_cast<size_t>(sheet) >= model_.sheets.size()) {
    Fail("cells for sheet " + std::to_string(sheet) + ", which does not exist");
  }
  current_ = sheet;
}

void WorkbookBuilder::SetDimension(uint32_t lastRow, uint16_t lastColumn) {
  if (lastRow >= kMaxRows || lastColumn >= kMaxColumns) Fail("the used range is out of bounds");
  Current().dimension = std::pair(lastRow, lastColumn);
}

void WorkbookBuilder::AddCell(uint32_t row, uint16_t column, const CellValue& value) {
  if (row >= kMaxRows || column >= kMaxColumns) {
    Fail("a cell lies outside the sheet (row " + std::to_string(row + 1) + ", column " +
         std::to_string(column + 1) + ")");
  }
  SheetData& sheet = Current();
  if (column >= sheet.columns.size()) sheet.columns.resize(column + 1);
  SheetColumn& cells = sheet.columns[column];

  const CellKind kind = KindOf(value);
  CellSlot slot{};
  if (kind == CellKind::Text) {
    slot.text = value.sharedString == CellValue::kNotShared
                    ? model_.strings.Intern(value.text)
                    : model_.strings.InternShared(value.sharedString, value.text);
  } else {
    slot.number = value.number;
  }

  if (row < cells.kinds.size()) {
    cells.kinds[row] = kind;
    cells.slots[row] = slot;
  } else {
    cellsHeld_ += row + 1 - cells.kinds.size();
    if (cellsHeld_ > kMaxCellsHeld) {
      throw Error(errc::OutOfMemory,
                  "the workbook is too large to read: its sheets span more than " +
                      std::to_string(kMaxCellsHeld) + " cells",
                  "Workbook");
    }
    if (cells.kinds.empty() && sheet.dimension && sheet.dimension->first >= row) {
      // The recorded used range saves the growth copies of a long column.
      const size_t expected = std::min<uint64_t>(sheet.dimension->first + 1, kMaxRows);
      cells.kinds.reserve(expected);
      cells.slots.reserve(expected);
    }
    cells.kinds.resize(row, CellKind::Empty);
    cells.slots.resize(row);
    cells.kinds.push_back(kind);
    cells.slots.push_back(slot);
  }

  SheetExtent& extent = sheet.cells;
  if (!extent.hasCells) {
    extent = {true, row, row, column, column};
  } else {
    extent.firstRow = std::min(extent.firstRow, row);
    extent.lastRow = std::max(extent.lastRow, row);
    extent.firstColumn = std::min(extent.firstColumn, column);
    extent.lastColumn = std::max(extent.lastColumn, column);
  }
}

void WorkbookBuilder::EndSheetCells() { current_ = -1; }

}  // namespace zelvik::ado::excel
