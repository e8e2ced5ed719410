#include "platform/ado/providers/desktop/workbook/xlsx/PartReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/ado/providers/desktop/workbook/xlsx/ZipLibrary.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::xlsx {
namespace {

constexpr size_t kPieceSize = size_t{1} << 20;
constexpr size_t kSmallestPiece = size_t{4} << 10;
constexpr size_t kCompressedRead = size_t{256} << 10;

}  // namespace

// Where the bytes come from: the part's bytes as the archive stores them,
// inflated here when deflated, and held to the size and checksum that the
// archive's directory records.
class PartReader::Source {
 public:
  Source(unzFile zip, const ZipEntry& entry, std::string description)
      : zip_(zip),
        description_(std::move(description)),
        inflating_(entry.method == kZipDeflated),
        expectedCrc_(entry.crc),
        expectedSize_(entry.size) {
    if (entry.encrypted) Refuse("it is encrypted");
    if (entry.method != kZipDeflated && entry.method != kZipStored) {
      Refuse("its compression method " + std::to_string(entry.method) + " is not supported");
    }
    unz64_file_pos position = entry.position;
    int status = Zip().goToFilePosition(zip_, &position);
    if (status == UNZ_OK) status = Zip().openCurrentFile(zip_, nullptr, nullptr, 1);
    if (status != UNZ_OK) Refuse(ZipStatusText(status));
    if (inflating_) {
      input_ = std::make_unique_for_overwrite<unsigned char[]>(kCompressedRead);
      if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) {
        Zip().closeCurrentFile(zip_);
        throw Error(errc::OutOfMemory, "the inflater cannot start", "Workbook");
      }
    }
  }

  ~Source() {
    if (inflating_) inflateEnd(&stream_);
    Zip().closeCurrentFile(zip_);
  }

  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  uint64_t DeclaredSize() const { return expectedSize_; }
  bool Ended() const { return ended_; }

  // Up to `room` bytes, fewer only at the end of the part.
  size_t Read(char* out, size_t room) {
    size_t produced = 0;
    while (produced < room && !ended_) {
      produced += inflating_ ? Inflate(out + produced, room - produced)
                             : Copy(out + produced, room - produced);
    }
    return produced;
  }

 private:
  [[noreturn]] void Refuse(const std::string& why) const {
    throw Error(errc::DataAccess, description_ + " cannot be opened (" + why + ")", "Workbook");
  }

  [[noreturn]] void Damaged(const std::string& why) const {
    throw Error(errc::DataAccess, description_ + " is damaged (" + why + ")", "Workbook");
  }

  // The next of the part's stored bytes into `out`; 0 at their end.
  size_t ReadStored(void* out, size_t room) {
    const int got = Zip().readCurrentFile(
        zip_, out, static_cast<unsigned>(std::min<size_t>(room, kCompressedRead)));
    if (got < 0) Damaged(ZipStatusText(got));
    return static_cast<size_t>(got);
  }

  void Count(const char* bytes, size_t size) {
    crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(bytes), size);
    size_ += size;
  }

  void CheckWhole() const {
    if (size_ != expectedSize_) {
      Damaged("it holds " + std::to_string(size_) + " bytes, not the " +
              std::to_string(expectedSize_) + " the archive records");
    }
    if (crc_ != expectedCrc_) Damaged("CRC error");
  }

  size_t Copy(char* out, size_t room) {
    const size_t got = ReadStored(out, room);
    Count(out, got);
    ended_ = got == 0;
    if (ended_) CheckWhole();
    return got;
  }

  size_t Inflate(char* out, size_t room) {
    if (stream_.avail_in == 0 && !inputEnded_) {
      const size_t got = ReadStored(input_.get(), kCompressedRead);
      inputEnded_ = got == 0;
      stream_.next_in = input_.get();
      stream_.avail_in = static_cast<uInt>(got);
    }
    stream_.next_out = reinterpret_cast<Bytef*>(out);
    stream_.avail_out = static_cast<uInt>(std::min<size_t>(room, UINT32_MAX));
    const int status = inflate(&stream_, Z_NO_FLUSH);
    const size_t produced = room - stream_.avail_out;
    Count(out, produced);
    if (status == Z_STREAM_END) {
      ended_ = true;
      CheckWhole();
    } else if (status == Z_BUF_ERROR && inputEnded_ && stream_.avail_in == 0) {
      Damaged("its compressed data ends early");
    } else if (status != Z_OK && status != Z_BUF_ERROR) {
      Damaged(std::string("its compressed data is broken: ") +
              (stream_.msg != nullptr ? stream_.msg : "inflate failed"));
    }
    return produced;
  }

  unzFile zip_;
  std::string description_;
  bool inflating_;
  z_stream stream_{};
  std::unique_ptr<unsigned char[]> input_;
  bool inputEnded_ = false;
  bool ended_ = false;
  uLong crc_ = 0;
  uint64_t size_ = 0;
  uint64_t expectedCrc_;
  uint64_t expectedSize_;
};

PartReader::PartReader(unzFile zip, const ZipEntry& entry, std::string description, bool ahead)
    : source_(std::make_unique<Source>(zip, entry, std::move(description))), ahead_(ahead) {
  // Small parts take small pieces; a size the archive misstates only makes
  // pieces smaller or larger than they need be.
  pieceSize_ = static_cast<size_t>(
      std::clamp<uint64_t>(source_->DeclaredSize() + 1, kSmallestPiece, kPieceSize));
  slots_.resize(ahead_ ? 4 : 2);
  for (Slot& slot : slots_) {
    slot.memory = std::make_unique_for_overwrite<char[]>(kCarryRoom + pieceSize_ + kPiecePadding);
  }
  if (ahead_) inflater_ = std::thread([this] { InflateAhead(); });
}

PartReader::~PartReader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (inflater_.joinable()) inflater_.join();
}

void PartReader::Fill(Slot& slot) {
  try {
    slot.size = source_->Read(slot.Data(), pieceSize_);
    slot.last = source_->Ended();
  } catch (...) {
    slot.failure = std::current_exception();
    slot.size = 0;
    slot.last = true;
  }
  std::memset(slot.Data() + slot.size, 0, kPiecePadding);
}

void PartReader::InflateAhead() {
  for (size_t at = 0;; at = (at + 1) % slots_.size()) {
    Slot& slot = slots_[at];
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !slot.filled; });
      if (stopping_) return;
    }
    Fill(slot);
    {
      std::lock_guard lock(mutex_);
      slot.filled = true;
    }
    changed_.notify_all();
    if (slot.last) return;
  }
}

PartPiece PartReader::Next(size_t carry) {
  Slot& next = slots_[next_];
  if (ahead_) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return next.filled; });
  } else {
    Fill(next);
  }
  if (next.failure) std::rethrow_exception(next.failure);
  carry = std::min(carry, kCarryRoom);
  if (current_ != SIZE_MAX) {
    const Slot& previous = slots_[current_];
    std::memcpy(next.Data() - carry, previous.Data() + previous.size - carry, carry);
    if (ahead_) {
      {
        std::lock_guard lock(mutex_);
        slots_[current_].filled = false;
      }
      changed_.notify_all();
    }
  } else {
    carry = 0;
  }
  current_ = next_;
  next_ = (next_ + 1) % slots_.size();
  return {{next.Data() - carry, carry + next.size}, next.last};
}

}  // namespace zelvik::ado::excel::xlsx
