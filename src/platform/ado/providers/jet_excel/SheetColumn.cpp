#include "platform/ado/providers/jet_excel/SheetColumn.h"

#include <algorithm>
#include <cstring>

namespace zelvik::ado::excel {

// Sixteen kinds at a time, each kind's hits summed in byte lanes, which
// hold up to 255 blocks before they are added up.
std::array<uint64_t, kCellKinds> CountKinds(std::span<const CellKind> kinds) {
  using Block = uint8_t __attribute__((vector_size(16)));
  std::array<uint64_t, kCellKinds> counts{};
  const auto* bytes = reinterpret_cast<const uint8_t*>(kinds.data());
  const size_t size = kinds.size();
  size_t at = 0;
  while (size - at >= sizeof(Block)) {
    std::array<Block, kCellKinds> lanes{};
    for (int blocks = 0; blocks < 255 && size - at >= sizeof(Block); ++blocks) {
      Block block;
      std::memcpy(&block, bytes + at, sizeof block);
      at += sizeof block;
      // A hit is all ones: taking it away adds one.
      for (size_t kind = 1; kind < kCellKinds; ++kind) {
        lanes[kind] -= reinterpret_cast<Block>(block == static_cast<uint8_t>(kind));
      }
    }
    for (size_t kind = 1; kind < kCellKinds; ++kind) {
      for (size_t lane = 0; lane < sizeof(Block); ++lane) counts[kind] += lanes[kind][lane];
    }
  }
  for (; at < size; ++at) {
    if (bytes[at] < kCellKinds) ++counts[bytes[at]];
  }
  uint64_t others = 0;
  for (size_t kind = 1; kind < kCellKinds; ++kind) others += counts[kind];
  counts[0] = size - others;
  return counts;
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
