#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ado/providers/desktop/workbook/biff/ByteReader.h"

namespace zelvik::ado::excel::biff {

struct Record {
  uint16_t id = 0;
  uint16_t size = 0;
  const uint8_t* body = nullptr;
  ByteReader Body() const { return ByteReader(body, size); }
};

// The records of the workbook stream, one after another from an offset.
class RecordStream {
 public:
  RecordStream(std::span<const uint8_t> stream, size_t offset)
      : stream_(stream), offset_(offset <= stream.size() ? offset : stream.size()) {}

  // False at the end of the stream (a tail too short for a header counts as
  // padding); a record whose length runs past the end is damage.
  bool Next(Record& record) {
    if (stream_.size() - offset_ < 4) return false;
    const uint8_t* header = stream_.data() + offset_;
    record.id = static_cast<uint16_t>(header[0] | header[1] << 8);
    record.size = static_cast<uint16_t>(header[2] | header[3] << 8);
    if (record.size > stream_.size() - offset_ - 4) ThrowDamaged("a record runs past the stream");
    record.body = header + 4;
    offset_ += 4 + record.size;
    return true;
  }

  // The id of the record that Next would return; false at the end.
  bool PeekId(uint16_t& id) const {
    if (stream_.size() - offset_ < 4) return false;
    id = static_cast<uint16_t>(stream_[offset_] | stream_[offset_ + 1] << 8);
    return true;
  }

  std::span<const uint8_t> Stream() const { return stream_; }

 private:
  std::span<const uint8_t> stream_;
  size_t offset_;
};

}  // namespace zelvik::ado::excel::biff
