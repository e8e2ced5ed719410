#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ado/providers/desktop/workbook/CellBlock.h"

namespace zelvik::ado::excel {

// What a cell holds, one byte per cell. Empty cells are those the file has
// no value for; an empty text is a kind of its own, so that the checks'
// counts of empty texts need no value.
enum class CellKind : uint8_t { Empty, Number, Currency, Date, Text, EmptyText, Boolean, Error };
inline constexpr size_t kCellKinds = static_cast<size_t>(CellKind::Error) + 1;

// How many of `kinds` lie in [first, last] (none when last comes before first).
uint64_t CountKindsIn(std::span<const CellKind> kinds, CellKind first, CellKind last);

// A cell's value: the number (dates as serial days, Booleans 0 or 1) or, for
// a text, its index in the workbook's string pool.
union CellSlot {
  double number;
  uint64_t text;
};

// Cells of one column on consecutive rows, held densely: a kind and, where
// the model holds every value, a slot for every row from the first, empty
// rows between cells included.
struct CellRun {
  uint32_t firstRow = 0;
  uint32_t size = 0;      // rows from firstRow to the last cell held
  uint32_t capacity = 0;  // rows there is room for
  CellKind* kinds = nullptr;
  CellSlot* slots = nullptr;  // null where the model holds kinds only
  CellBlock own;              // the run's memory, unless it lies in its sheet's block

  uint32_t EndRow() const { return firstRow + size; }
  std::span<const CellKind> Kinds() const { return {kinds, size}; }
};

// One column of a sheet: its cells in runs by ascending row, with no run
// touching the next; the rows between runs are empty. Cells far apart take
// runs of their own, so memory follows the cells a column holds, not its
// last row.
struct SheetColumn {
  uint16_t number = 0;  // on the sheet, from 0
  std::vector<CellRun> runs;

  // The first run that ends after `row`, looking from run `from` on;
  // runs.size() when there is none.
  size_t RunFrom(uint32_t row, size_t from = 0) const;
  CellKind Kind(uint32_t row) const;
  // Only for a row that holds a value.
  CellSlot Slot(uint32_t row) const;
  // The first row with a value; the column holds at least one.
  uint32_t FirstRow() const;
  uint32_t LastRow() const { return runs.back().EndRow() - 1; }
};

// Reads one column row by row, keeping its place, for a walk down the rows;
// a step back costs a search.
class ColumnWalk {
 public:
  ColumnWalk() = default;
  explicit ColumnWalk(const SheetColumn* column) : column_(column) {}

  // The run holding `row`, or else the next run after it; null when none.
  const CellRun* RunFor(uint32_t row) {
    if (column_ == nullptr) return nullptr;
    const std::vector<CellRun>& runs = column_->runs;
    if (at_ > 0 && row < runs[at_ - 1].EndRow()) at_ = column_->RunFrom(row);
    while (at_ < runs.size() && runs[at_].EndRow() <= row) ++at_;
    return at_ < runs.size() ? &runs[at_] : nullptr;
  }
  // Moves on to the run after the one RunFor gave.
  const CellRun* NextRun() {
    if (column_ == nullptr || at_ >= column_->runs.size()) return nullptr;
    return ++at_ < column_->runs.size() ? &column_->runs[at_] : nullptr;
  }
  CellKind Kind(uint32_t row) {
    const CellRun* run = RunFor(row);
    return run != nullptr && row >= run->firstRow ? run->kinds[row - run->firstRow]
                                                  : CellKind::Empty;
  }
  // Only for a row that holds a value.
  CellSlot Slot(uint32_t row) {
    const CellRun* run = RunFor(row);
    return run->slots[row - run->firstRow];
  }

 private:
  const SheetColumn* column_ = nullptr;
  size_t at_ = 0;
};

}  // namespace zelvik::ado::excel
