#include "platform/ado/providers/desktop/workbook/BlockPopulator.h"

#include <sys/mman.h>

#include <algorithm>
#include <system_error>

namespace zelvik::ado::excel {
namespace {

constexpr size_t kBandRows = size_t{64} << 10;
constexpr size_t kPage = 4096;

// madvise wants a page-aligned start.
bool PopulateRange(std::byte* begin, size_t bytes) {
  const auto start = reinterpret_cast<uintptr_t>(begin) / kPage * kPage;
  const size_t length = reinterpret_cast<uintptr_t>(begin) + bytes - start;
  return madvise(reinterpret_cast<void*>(start), length, MADV_POPULATE_WRITE) == 0;
}

}  // namespace

BlockPopulator::BlockPopulator(std::byte* kinds, std::byte* slots, size_t stride, size_t slotSize,
                               uint32_t columns)
    : kinds_(kinds), slots_(slots), stride_(stride), slotSize_(slotSize), columns_(columns) {
  try {
    thread_ = std::thread([this] { Populate(); });
  } catch (const std::system_error&) {
    // No thread: the reading thread faults the pages in as it writes them.
  }
}

BlockPopulator::~BlockPopulator() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void BlockPopulator::Populate() const {
  for (size_t row = 0; row < stride_; row += kBandRows) {
    const size_t rows = std::min(kBandRows, stride_ - row);
    for (uint32_t column = 0; column < columns_; ++column) {
      if (stopping_) return;
      if (!PopulateRange(kinds_ + column * stride_ + row, rows) ||
          (slots_ != nullptr &&
           !PopulateRange(slots_ + (column * stride_ + row) * slotSize_, rows * slotSize_))) {
        return;
      }
    }
  }
}

}  // namespace zelvik::ado::excel
