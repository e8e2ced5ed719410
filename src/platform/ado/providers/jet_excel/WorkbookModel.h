#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// One column of a sheet, by row from row 0 to the column's last cell.
struct SheetColumn {
  std::vector<CellKind> kinds;
  std::vector<CellSlot> slots;

  CellKind Kind(uint32_t row) const { return row < kinds.size() ? kinds[row] : CellKind::Empty; }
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

  CellKind Kind(uint32_t row, uint16_t column) const {
    return column < columns.size() ? columns[column].Kind(row) : CellKind::Empty;
  }
  CellSlot Slot(uint32_t row, uint16_t column) const { return columns[column].slots[row]; }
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
  SheetData& Current();

  WorkbookModel& model_;
  int current_ = -1;
  uint64_t cellsHeld_ = 0;
};

}  // namespace zelvik::ado::excel
