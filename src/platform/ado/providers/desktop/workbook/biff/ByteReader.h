#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/ado/providers/desktop/workbook/biff/BiffError.h"

namespace zelvik::ado::excel::biff {

// A little-endian cursor over bytes of the workbook stream; reading past the
// end fails as a damaged workbook instead of touching memory outside.
class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Remaining() const { return size_ - position_; }
  const uint8_t* Current() const { return data_ + position_; }

  uint8_t U8() {
    Need(1);
    return data_[position_++];
  }
  uint16_t U16() {
    Need(2);
    uint16_t value = static_cast<uint16_t>(data_[position_] | data_[position_ + 1] << 8);
    position_ += 2;
    return value;
  }
  uint32_t U32() {
    uint32_t low = U16();
    return low | static_cast<uint32_t>(U16()) << 16;
  }
  double F64() {
    uint64_t bits = U32();
    bits |= static_cast<uint64_t>(U32()) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  void Skip(size_t count) {
    Need(count);
    position_ += count;
  }
  const uint8_t* Take(size_t count) {
    Need(count);
    const uint8_t* start = data_ + position_;
    position_ += count;
    return start;
  }

 private:
  void Need(size_t count) const {
    if (count > size_ - position_) ThrowDamaged("a record is shorter than its contents");
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t position_ = 0;
};

}  // namespace zelvik::ado::excel::biff
