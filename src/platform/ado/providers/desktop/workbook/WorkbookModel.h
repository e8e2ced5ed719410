#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ado/providers/desktop/workbook/CellBlock.h"
#include "platform/ado/providers/desktop/workbook/SheetColumn.h"
#include "platform/ado/providers/desktop/workbook/StringPool.h"
#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"

namespace zelvik::ado::excel {

// Where a sheet's cells lie.
struct SheetExtent {
  bool hasCells = false;  // any cell with a value
  uint32_t firstRow = 0, lastRow = 0;
  uint16_t firstColumn = 0, lastColumn = 0;
};

struct SheetData {
  SheetInfo info;
  std::vector<SheetColumn> columns;  // the columns that hold cells, by ascending number
  SheetExtent cells;                 // the cells that hold values
  std::optional<std::pair<uint32_t, uint16_t>> dimension;  // last row and column, as recorded
  CellBlock block;  // the runs laid out up front for the recorded used range

  // The column of that number; null when it holds no cell.
  const SheetColumn* Column(uint16_t number) const;
  CellKind Kind(uint32_t row, uint16_t column) const {
    const SheetColumn* cells = Column(column);
    return cells != nullptr ? cells->Kind(row) : CellKind::Empty;
  }
  // Only for a cell that holds a value.
  CellSlot Slot(uint32_t row, uint16_t column) const { return Column(column)->Slot(row); }
};

// A whole workbook in memory, read once per connection.
struct WorkbookModel {
  std::vector<SheetData> sheets;
  std::vector<DefinedName> names;
  StringPool strings;
  uint64_t cellBytes = 0;  // what the sheets and their cells take
};

}  // namespace zelvik::ado::excel
