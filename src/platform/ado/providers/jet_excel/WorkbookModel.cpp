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

// The model's kind of a cell, by the reader's kind and number format.
constexpr CellKind kKindOf[4][3] = {
    {CellKind::Number, CellKind::Date, CellKind::Currency},
    {CellKind::Text, CellKind::Text, CellKind::Text},
    {CellKind::Boolean, CellKind::Boolean, CellKind::Boolean},
    {CellKind::Error, CellKind::Error, CellKind::Error},
};

CellKind KindOf(const CellValue& value) {
  return kKindOf[static_cast<size_t>(value.kind)][static_cast<size_t>(value.format)];
}

// Where the cells that hold values lie, from each column's last cell and its first.
SheetExtent ExtentOf(const std::vector<SheetColumn>& columns) {
  SheetExtent extent;
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::span<const CellKind> kinds = columns[i].Kinds();
    if (kinds.empty()) continue;
    const auto first = static_cast<uint32_t>(
        std::find_if(kinds.begin(), kinds.end(), [](CellKind k) { return k != CellKind::Empty; }) -
        kinds.begin());
    const auto last = static_cast<uint32_t>(kinds.size() - 1);
    const auto column = static_cast<uint16_t>(i);
    if (!extent.hasCells) {
      extent = {true, first, last, column, column};
      continue;
    }
    extent.firstRow = std::min(extent.firstRow, first);
    extent.lastRow = std::max(extent.lastRow, last);
    extent.lastColumn = column;
  }
  return extent;
}

// Rows of kinds are padded to whole slots so that the slots after them stay aligned.
size_t Stride(uint32_t rows) { return (size_t{rows} + 7) / 8 * 8; }

void Place(SheetColumn& column, std::byte* kinds, std::byte* slots, uint32_t capacity) {
  column.kinds = reinterpret_cast<CellKind*>(kinds);
  column.slots = reinterpret_cast<CellSlot*>(slots);
  column.capacity = capacity;
}

}  // namespace

void WorkbookBuilder::AddSheet(const SheetInfo& sheet) {
  model_.sheets.emplace_back();
  model_.sheets.back().info = sheet;
  if (current_ >= 0) {
    sheet_ = &model_.sheets[current_];
    FollowColumns();
  }
}

void WorkbookBuilder::AddDefinedName(const DefinedName& name) { model_.names.push_back(name); }

void WorkbookBuilder::BeginSheetCells(int sheet) {
  if (sheet < 0 || static_cast<size_t>(sheet) >= model_.sheets.size()) {
    Fail("cells for sheet " + std::to_string(sheet) + ", which does not exist");
  }
  current_ = sheet;
  sheet_ = &model_.sheets[sheet];
  FollowColumns();
}

void WorkbookBuilder::FollowColumns() {
  columns_ = sheet_ != nullptr ? sheet_->columns.data() : nullptr;
  columnCount_ = sheet_ != nullptr ? sheet_->columns.size() : 0;
}

void WorkbookBuilder::SetDimension(uint32_t lastRow, uint16_t lastColumn) {
  if (sheet_ == nullptr) Fail("a used range lies outside any sheet");
  if (lastRow >= kMaxRows || lastColumn >= kMaxColumns) Fail("the used range is out of bounds");
  sheet_->dimension = std::pair(lastRow, lastColumn);
  Reserve(*sheet_, lastRow + 1, lastColumn + 1);
}

void WorkbookBuilder::Hold(uint64_t cells) {
  cellsHeld_ += cells;
  if (cellsHeld_ > kMaxCellsHeld) {
    throw Error(errc::OutOfMemory,
                "the workbook is too large to read: its sheets span more than " +
                    std::to_string(kMaxCellsHeld) + " cells",
                "Workbook");
  }
}

// Lays out the columns of the recorded used range in one block, so that none
// of them regrows. A range recorded after cells, or one larger than what may
// still be held, is only a hint: its columns grow as their cells arrive.
void WorkbookBuilder::Reserve(SheetData& sheet, uint32_t rows, uint32_t columns) {
  const uint64_t cells = uint64_t{rows} * columns;
  if (!sheet.columns.empty() || cells > kMaxCellsHeld - cellsHeld_) return;
  Hold(cells);
  const size_t stride = Stride(rows);
  sheet.block = CellBlock(stride * columns * (1 + sizeof(CellSlot)));
  std::byte* const kinds = sheet.block.Data();
  std::byte* const slots = kinds + stride * columns;
  sheet.columns.resize(columns);
  for (size_t i = 0; i < columns; ++i) {
    Place(sheet.columns[i], kinds + i * stride, slots + i * stride * sizeof(CellSlot), rows);
  }
  FollowColumns();
}

void WorkbookBuilder::Grow(SheetColumn& column, uint32_t row) {
  const auto capacity = static_cast<uint32_t>(std::min<uint64_t>(
      kMaxRows, std::max<uint64_t>({row + uint64_t{1}, column.capacity * uint64_t{2}, 64})));
  Hold(capacity - column.capacity);
  const size_t stride = Stride(capacity);
  CellBlock own(stride * (1 + sizeof(CellSlot)));
  std::copy_n(column.kinds, column.size, reinterpret_cast<CellKind*>(own.Data()));
  std::copy_n(column.slots, column.size, reinterpret_cast<CellSlot*>(own.Data() + stride));
  column.own = std::move(own);
  Place(column, column.own.Data(), column.own.Data() + stride, capacity);
}

SheetColumn& WorkbookBuilder::MakeRoom(uint32_t row, uint16_t column) {
  if (sheet_ == nullptr) Fail("a cell lies outside any sheet");
  if (row >= kMaxRows || column >= kMaxColumns) {
    Fail("a cell lies outside the sheet (row " + std::to_string(row + 1) + ", column " +
         std::to_string(column + 1) + ")");
  }
  if (column >= sheet_->columns.size()) {
    sheet_->columns.resize(column + 1);
    FollowColumns();
  }
  SheetColumn& cells = sheet_->columns[column];
  if (row >= cells.capacity) Grow(cells, row);
  return cells;
}

// The common path, a number into a column with room, calls nothing, so that
// it saves no registers; texts and growing columns are handled out of line.
void WorkbookBuilder::AddCell(uint32_t row, uint16_t column, const CellValue& value) {
  // A column has room only for rows within bounds, and none outside a sheet.
  if (column >= columnCount_ || row >= columns_[column].capacity) [[unlikely]] {
    return AddCellMakingRoom(row, column, value);
  }
  Store(columns_[column], row, value);
}

void WorkbookBuilder::AddCellMakingRoom(uint32_t row, uint16_t column, const CellValue& value) {
  Store(MakeRoom(row, column), row, value);
}

void WorkbookBuilder::Store(SheetColumn& cells, uint32_t row, const CellValue& value) {
  const CellKind kind = KindOf(value);
  if (kind == CellKind::Text) return StoreText(cells, row, value);
  cells.kinds[row] = kind;
  cells.Slot(row).number = value.number;
  cells.size = std::max(cells.size, row + 1);
}

void WorkbookBuilder::StoreText(SheetColumn& cells, uint32_t row, const CellValue& value) {
  cells.kinds[row] = CellKind::Text;
  cells.Slot(row).text = value.sharedString == CellValue::kNotShared
                             ? model_.strings.Intern(value.text)
                             : model_.strings.InternShared(value.sharedString, value.text);
  cells.size = std::max(cells.size, row + 1);
}

void WorkbookBuilder::EndSheetCells() {
  if (sheet_ != nullptr) sheet_->cells = ExtentOf(sheet_->columns);
  current_ = -1;
  sheet_ = nullptr;
  FollowColumns();
}

}  // namespace zelvik::ado::excel
