#pragma once

#include <minizip/unzip.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace zelvik::ado::excel::xlsx {

// What a reader of a part gets at a time: bytes that follow on from the
// last piece's, and whether the part ends with them. The bytes are always
// followed by kPiecePadding zero bytes, so that a scan may stop at a zero
// instead of testing for the end, and read in blocks of that size.
constexpr size_t kPiecePadding = 32;

// A part as the archive's directory records it.
struct ZipEntry {
  unz64_file_pos position{};
  unsigned long method = 0;
  bool encrypted = false;
  unsigned long crc = 0;
  uint64_t compressedSize = 0;
  uint64_t size = 0;
  // Its place or its compressed size passes 4 GiB where minizip cannot follow.
  bool beyondReach = false;
};
constexpr unsigned long kZipStored = 0;
constexpr unsigned long kZipDeflated = 8;

struct PartPiece {
  std::span<const char> bytes;
  bool last = false;
};

// The bytes of one part of a package as they inflate, piece by piece, each
// piece in one block of memory with room before it for bytes carried over
// from the end of the last one, so that a token cut by a piece's end reads
// whole. Deflated parts are inflated here and checked against the
// archive's checksum and size, as are stored ones; no other method nor an
// encrypted part is read.
// With `ahead`, a second thread inflates the next pieces while the caller
// works on this one; it lives only as long as the reader, which stops and
// joins it, so nothing runs outside the call that reads.
class PartReader {
 public:
  // The most bytes that may be carried over into the next piece.
  static constexpr size_t kCarryRoom = size_t{64} << 10;

  // The part's stored bytes are read from `file`, the archive that `zip` reads.
  PartReader(unzFile zip, int file, const ZipEntry& entry, std::string description, bool ahead);
  ~PartReader();
  PartReader(const PartReader&) = delete;
  PartReader& operator=(const PartReader&) = delete;

  // The next piece, with the last `carry` bytes of the previous one (at most
  // kCarryRoom) in front of it. Fails with an Error naming the part when it
  // is damaged. Not to be called again after a last piece.
  PartPiece Next(size_t carry = 0);

 private:
  class Source;
  struct Slot {
    std::unique_ptr<char[]> memory;  // kCarryRoom bytes, the piece, kPiecePadding zeros
    size_t size = 0;
    bool last = false;
    std::exception_ptr failure;
    bool filled = false;
    char* Data() const { return memory.get() + kCarryRoom; }
  };

  void Fill(Slot& slot);
  void InflateAhead();

  std::unique_ptr<Source> source_;
  std::vector<Slot> slots_;
  size_t pieceSize_;
  size_t current_ = SIZE_MAX;  // the slot of the piece handed out last
  size_t next_ = 0;            // the slot the next piece comes from
  bool ahead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::thread inflater_;
};

}  // namespace zelvik::ado::excel::xlsx
