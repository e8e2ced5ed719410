#pragma once

#include <cstdint>
#include <string>

namespace zelvik::ado::excel {

// What one workbook may take in memory. A few kilobytes of compressed XML
// can describe gigabytes, so what a file asks for is counted as it is read,
// and a file that needs more is refused as too large instead of being held.
struct WorkbookLimits {
  // The model's cells and what lists them: about 9 bytes a cell, so some
  // 128 Mi cells when they lie densely.
  uint64_t cellBytes = uint64_t{1152} << 20;
  // The texts: the reader's shared string table and the model's pool each.
  uint64_t textBytes = uint64_t{512} << 20;
  // One text; the formats themselves allow 32,767 characters.
  uint64_t textLength = uint64_t{16} << 20;
  // A part that describes the workbook rather than its cells (the workbook
  // part, relationships, styles): far beyond any real one.
  uint64_t describingPartBytes = uint64_t{64} << 20;
};

// Fails because the workbook needs more than `limit` bytes for `what`.
[[noreturn]] void ThrowTooLarge(const std::string& what, uint64_t limit);

}  // namespace zelvik::ado::excel
