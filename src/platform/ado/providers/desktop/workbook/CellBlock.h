#pragma once

#include <cstddef>

namespace zelvik::ado::excel {

// Zero-filled memory for the cells of a sheet, taken from the kernel in one
// piece: pages cost nothing until written, and a large block asks for huge
// pages so that filling it takes a fault per 2 MB rather than per 4 KB.
class CellBlock {
 public:
  CellBlock() = default;
  explicit CellBlock(size_t bytes);
  CellBlock(CellBlock&& other) noexcept;
  CellBlock& operator=(CellBlock&& other) noexcept;
  ~CellBlock();

  std::byte* Data() const { return data_; }
  // Whether its pages were all faulted in when it was made.
  bool Populated() const { return populated_; }

 private:
  void Release();

  std::byte* data_ = nullptr;
  size_t mapped_ = 0;  // the mapping's length; 0 when the block came from the heap
  bool populated_ = false;
};

}  // namespace zelvik::ado::excel
