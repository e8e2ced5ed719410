#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace zelvik::ado::excel {

// Faults in the pages of a sheet's block on a thread of its own, in the
// order the cells fill them (a band of rows across every column at a
// time), so that the kernel clears them there rather than on the thread
// that reads the cells. Only a speed-up: where the kernel cannot populate,
// or no thread starts, the pages come as they are written. The thread
// stops and is joined when this goes, before the block may.
class BlockPopulator {
 public:
  // The block as the builder lays it out: `columns` columns of `stride`
  // rows, their kinds (a byte a row) from `kinds`, their slots (`slotSize`
  // bytes a row) from `slots`, which is null where there are none.
  BlockPopulator(std::byte* kinds, std::byte* slots, size_t stride, size_t slotSize,
                 uint32_t columns);
  ~BlockPopulator();
  BlockPopulator(const BlockPopulator&) = delete;
  BlockPopulator& operator=(const BlockPopulator&) = delete;

 private:
  void Populate() const;

  std::byte* kinds_;
  std::byte* slots_;
  size_t stride_, slotSize_;
  uint32_t columns_;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace zelvik::ado::excel
