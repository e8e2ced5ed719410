#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

// The data rows the type guess reads after a table's header row.
inline constexpr uint32_t kTypeGuessRows = 8;

// The values of a sheet whose runs hold kinds only: those of the rows that
// name and type its tables' columns and give their first row, which is
// all the checks read.
struct HeldValues {
  struct Cell {
    uint32_t row;
    uint16_t column;
    CellSlot slot;
  };
  std::vector<std::pair<uint32_t, uint32_t>> rows;  // [first, end), ascending and apart
  std::vector<Cell> cells;                          // by row, then column

  bool Holds(uint32_t first, uint32_t end) const;
  // Only for a held cell that holds a value.
  CellSlot Slot(uint32_t row, uint16_t column) const;
};

struct SheetData {
  SheetInfo info;
  std::vector<SheetColumn> columns;  // the columns that hold cells, by ascending number
  SheetExtent cells;                 // the cells that hold values
  std::optional<std::pair<uint32_t, uint16_t>> dimension;  // last row and column, as recorded
  CellBlock block;                 // the runs laid out up front for the recorded used range
  std::optional<HeldValues> held;  // where the runs hold kinds only

  // Whether the values of the rows [first, end) are there to read.
  bool HoldsValues(uint32_t first, uint32_t end) const { return !held || held->Holds(first, end); }

  // The column of that number; null when it holds no cell.
  const SheetColumn* Column(uint16_t number) const;
  CellKind Kind(uint32_t row, uint16_t column) const {
    const SheetColumn* cells = Column(column);
    return cells != nullptr ? cells->Kind(row) : CellKind::Empty;
  }
  // Only for a cell that holds a value, on a row whose values are held.
  CellSlot Slot(uint32_t row, uint16_t column) const {
    return held ? held->Slot(row, column) : Column(column)->Slot(row);
  }
};

struct WorkbookModel;

// The same workbook with every value held, read from its file again the
// first time a statement needs a value its model does not hold.
class EveryValue {
 public:
  using Read = std::function<std::shared_ptr<const WorkbookModel>()>;
  explicit EveryValue(Read read) : read_(std::move(read)) {}

  std::shared_ptr<const WorkbookModel> Model();

 private:
  std::mutex mutex_;
  Read read_;
  std::shared_ptr<const WorkbookModel> model_;
};

// A whole workbook in memory, read once per connection.
struct WorkbookModel {
  std::vector<SheetData> sheets;
  std::vector<DefinedName> names;
  StringPool strings;
  uint64_t cellBytes = 0;  // what the sheets and their cells take
  // Null where every value is held.
  std::shared_ptr<EveryValue> everyValue;
};

}  // namespace zelvik::ado::excel
