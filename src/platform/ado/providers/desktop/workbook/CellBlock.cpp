#include "platform/ado/providers/desktop/workbook/CellBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Up to this size a block is faulted in whole when it is made (the used
// range a sheet records is mostly filled); a larger one only as it is written.
constexpr size_t kPopulatedBytes = size_t{64} << 20;

[[noreturn]] void OutOfMemory() {
  throw Error(errc::OutOfMemory, "not enough memory to hold the workbook's cells", "Workbook");
}

}  // namespace

CellBlock::CellBlock(size_t bytes) {
  if (bytes < kHugePage) {
    // Small blocks come from the heap: a mapping each would run into the
    // kernel's limit on mappings for a workbook of many small columns.
    data_ = static_cast<std::byte*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
    if (data_ == nullptr) OutOfMemory();
    populated_ = true;
    return;
  }
  // Huge pages need an aligned start: map one huge page more, drop the head.
  const size_t mapped = bytes + kHugePage;
  void* place = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (place == MAP_FAILED) OutOfMemory();
  auto* start = static_cast<std::byte*>(place);
  const size_t head = (kHugePage - reinterpret_cast<uintptr_t>(start) % kHugePage) % kHugePage;
  if (head > 0) munmap(start, head);
  data_ = start + head;
  mapped_ = mapped - head;
  // Only advice: where huge pages are off or scarce the block keeps small
  // pages, and then one call beats a fault per page. Older kernels refuse
  // the second advice; the pages then come as they are written.
  madvise(data_, mapped_, MADV_HUGEPAGE);
  populated_ = bytes <= kPopulatedBytes && madvise(data_, bytes, MADV_POPULATE_WRITE) == 0;
}

CellBlock::CellBlock(CellBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      populated_(std::exchange(other.populated_, false)) {}

CellBlock& CellBlock::operator=(CellBlock&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
    populated_ = std::exchange(other.populated_, false);
  }
  return *this;
}

CellBlock::~CellBlock() { Release(); }

void CellBlock::Release() {
  if (mapped_ > 0) {
    munmap(data_, mapped_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  mapped_ = 0;
  populated_ = false;
}

}  // namespace zelvik::ado::excel
