#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ado/providers/jet_excel/CellBlock.h"
#include "platform/ado/providers/jet_excel/StringPool.h"
#include "platform/ado/providers/jet_excel/WorkbookSink.h"

namespace zelvik::ado::excel {

// What a cell holds, one byte per cell. Empty cells are those the file has
// no value for.
enum class CellKind : uint8_t { Empty, Number, Currency, Date, Text, Boolean, Error };

// A cell's value: the number (dates as serial days, Booleans 0 or 1) or, for
// a text, its index in the workbook's string pool.
union CellSlot {
  double number;
  uint64_t text;
};

// One column of a sheet, by row from row 0 to the column's last cell. Its
// cells lie in the sheet's block or, once the column outgrew that, in its own.
struct SheetColumn {
  CellKind* kinds = nullptr;
  CellSlot* slots = nullptr;
  uint32_t size = 0;      // rows up to the last cell held
  uint32_t capacity = 0;  // rows there is room for
  CellBlock own;

  std::span<const CellKind> Kinds() const { return {kinds, size}; }
  CellKind Kind(uint32_t row) const { return row < size ? kinds[row] : CellKind::Empty; }
  CellSlot& Slot(uint32_t row) const { return slots[row]; }
};

// Where a sheet's cells lie.
struct SheetExtent {
  bool hasCells = false;  // any cell with a value
  uint32_t firstRow = 0, lastRow = 0;
  uint16_t firstColumn = 0, lastColumn = 0;
};

struct SheetData {
  SheetInfo info;
  std::vector<SheetColumn> columns;  // by column number; may be shorter than the extent
  SheetExtent cells;                 // the cells that hold values
  std::optional<std::pair<uint32_t, uint16_t>> dimension;  // last row and column, as recorded
  CellBlock block;  // the cells of the columns the recorded used range spans

  CellKind Kind(uint32_t row, uint16_t column) const {
    return column < columns.size() ? columns[column].Kind(row) : CellKind::Empty;
  }
  CellSlot Slot(uint32_t row, uint16_t column) const { return columns[column].Slot(row); }
};

// A whole workbook in memory, read once per connection.
struct WorkbookModel {
  std::vector<SheetData> sheets;
  std::vector<DefinedName> names;
  StringPool strings;
};

// Fills a model from what a reader streams. Every position and index coming
// from the file is checked here, so a damaged file fails with an Error and
// never touches memory outside the model.
class WorkbookBuilder : public WorkbookSink {
 public:
  explicit WorkbookBuilder(WorkbookModel& model) : model_(model) {}

  void AddSheet(const SheetInfo& sheet) override;
  void AddDefinedName(const DefinedName& name) override;
  void BeginSheetCells(int sheet) override;
  void SetDimension(uint32_t lastRow, uint16_t lastColumn) override;
  void AddCell(uint32_t row, uint16_t column, const CellValue& value) override;
  void EndSheetCells() override;

 private:
  void Reserve(SheetData& sheet, uint32_t rows, uint32_t columns);
  // The column a cell goes to, with room for its row; checks the cell's place.
  SheetColumn& MakeRoom(uint32_t row, uint16_t column);
  [[gnu::noinline]] void AddCellMakingRoom(uint32_t row, uint16_t column, const CellValue& value);
  void Store(SheetColumn& cells, uint32_t row, const CellValue& value);
  [[gnu::noinline]] void StoreText(SheetColumn& cells, uint32_t row, const CellValue& value);
  void Grow(SheetColumn& column, uint32_t row);
  void Hold(uint64_t cells);
  void FollowColumns();

  WorkbookModel& model_;
  int current_ = -1;
  SheetData* sheet_ = nullptr;  // the sheet whose cells arrive, model_.sheets[current_]
  // sheet_'s columns, so that a cell reaches its column in one step.
  SheetColumn* columns_ = nullptr;
  size_t columnCount_ = 0;
  uint64_t cellsHeld_ = 0;  // cells there is room for, over all sheets
};

}  // namespace zelvik::ado::excel
