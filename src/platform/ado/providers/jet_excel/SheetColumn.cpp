#include "platform/ado/providers/jet_excel/SheetColumn.h"

#include <algorithm>

namespace zelvik::ado::excel {

size_t SheetColumn::RunFrom(uint32_t row, size_t from) const {
  const auto found =
      std::upper_bound(runs.begin() + static_cast<std::ptrdiff_t>(from), runs.end(), row,
                       [](uint32_t r, const CellRun& run) { return r < run.EndRow(); });
  return static_cast<size_t>(found - runs.begin());
}

CellKind SheetColumn::Kind(uint32_t row) const {
  const size_t at = RunFrom(row);
  if (at == runs.size() || row < runs[at].firstRow) return CellKind::Empty;
  return runs[at].kinds[row - runs[at].firstRow];
}

CellSlot SheetColumn::Slot(uint32_t row) const {
  const CellRun& run = runs[RunFrom(row)];
  return run.slots[row - run.firstRow];
}

uint32_t SheetColumn::FirstRow() const {
  for (const CellRun& run : runs) {
    const std::span<const CellKind> kinds = run.Kinds();
    const auto first =
        std::find_if(kinds.begin(), kinds.end(), [](CellKind k) { return k != CellKind::Empty; });
    if (first != kinds.end()) return run.firstRow + static_cast<uint32_t>(first - kinds.begin());
  }
  return 0;
}

}  // namespace zelvik::ado::excel
