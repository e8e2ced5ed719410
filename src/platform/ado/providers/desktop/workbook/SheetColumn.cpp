#include "platform/ado/providers/desktop/workbook/SheetColumn.h"

#include <algorithm>
#include <cstring>

namespace zelvik::ado::excel {

// Sixteen kinds at a time, the hits summed in byte lanes, which hold up
// to 255 blocks before they are added up.
uint64_t CountKindsIn(std::span<const CellKind> kinds, CellKind first, CellKind last) {
  using Block = uint8_t __attribute__((vector_size(16)));
  if (last < first) return 0;
  const auto low = static_cast<uint8_t>(first);
  const auto span = static_cast<uint8_t>(static_cast<uint8_t>(last) - low);
  const auto* bytes = reinterpret_cast<const uint8_t*>(kinds.data());
  const size_t size = kinds.size();
  uint64_t count = 0;
  size_t at = 0;
  while (size - at >= sizeof(Block)) {
    Block lanes{};
    for (int blocks = 0; blocks < 255 && size - at >= sizeof(Block); ++blocks) {
      Block block;
      std::memcpy(&block, bytes + at, sizeof block);
      at += sizeof block;
      // A hit is all ones: taking it away adds one.
      lanes -= reinterpret_cast<Block>(static_cast<Block>(block - low) <= span);
    }
    for (size_t lane = 0; lane < sizeof(Block); ++lane) count += lanes[lane];
  }
  for (; at < size; ++at) count += static_cast<uint8_t>(bytes[at] - low) <= span;
  return count;
}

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
