#include "platform/ado/providers/desktop/workbook/xlsx/PartReader.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ado/providers/desktop/workbook/xlsx/InflateLibrary.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipLibrary.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::xlsx {
namespace {

constexpr size_t kPieceSize = size_t{1} << 20;
constexpr size_t kSmallestPiece = size_t{4} << 10;
constexpr size_t kCompressedRead = size_t{256} << 10;

const char* InflateFailure(int status) {
  switch (status) {
    case ISAL_INVALID_BLOCK:
      return "invalid block";
    case ISAL_INVALID_SYMBOL:
      return "invalid symbol";
    case ISAL_INVALID_LOOKBACK:
      return "invalid distance too far back";
    default:
      return "inflate failed";
  }
}

}  // namespace

// Where the bytes come from: the part's bytes as the archive stores them,
// inflated here when deflated, and held to the size and checksum that the
// archive's directory records.
class PartReader::Source {
 public:
  Source(unzFile zip, int file, const ZipEntry& entry, std::string description)
      : file_(file),
        description_(std::move(description)),
        inflating_(entry.method == kZipDeflated),
        expectedCrc_(entry.crc),
        compressedLeft_(entry.compressedSize),
        expectedSize_(entry.size) {
    if (entry.encrypted) Refuse("it is encrypted");
    if (entry.beyondReach) {
      Refuse(
          "it is too large to read: its place or its compressed size in the archive passes 4 GiB");
    }
    if (entry.method != kZipDeflated && entry.method != kZipStored) {
      Refuse("its compression method " + std::to_string(entry.method) + " is not supported");
    }
    if (inflating_) {
      input_ = std::make_unique_for_overwrite<unsigned char[]>(kCompressedRead);
      state_ = std::make_unique_for_overwrite<inflate_state>();
      Isal().init(state_.get());
      state_->crc_flag = ISAL_GZIP_NO_HDR;  // a raw stream, its CRC kept as in gzip and ZIP
    }
    // minizip checks the local header and says where the bytes begin; they
    // are read here, since minizip reads past a part's end in pieces of its
    // own and fails where the file ends first.
    unz64_file_pos position = entry.position;
    int status = Zip().goToFilePosition(zip, &position);
    if (status == UNZ_OK) status = Zip().openCurrentFile(zip, nullptr, nullptr, 1);
    if (status != UNZ_OK) Refuse(ZipStatusText(status));
    next_ = Zip().dataPosition(zip);
    Zip().closeCurrentFile(zip);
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
    const size_t wanted = std::min<uint64_t>({room, kCompressedRead, compressedLeft_});
    if (wanted == 0) return 0;
    ssize_t got;
    do {
      got = pread(file_, out, wanted, static_cast<off_t>(next_));
    } while (got < 0 && errno == EINTR);
    if (got < 0) Damaged(std::string("the file cannot be read: ") + std::strerror(errno));
    if (got == 0) Damaged("the file ends inside it");
    next_ += static_cast<uint64_t>(got);
    compressedLeft_ -= static_cast<uint64_t>(got);
    return static_cast<size_t>(got);
  }

  void CheckWhole(uint64_t crc) const {
    if (size_ != expectedSize_) {
      Damaged("it holds " + std::to_string(size_) + " bytes, not the " +
              std::to_string(expectedSize_) + " the archive records");
    }
    if (crc != expectedCrc_) Damaged("CRC error");
  }

  size_t Copy(char* out, size_t room) {
    const size_t got = ReadStored(out, room);
    storedCrc_ = crc32_z(storedCrc_, reinterpret_cast<const Bytef*>(out), got);
    size_ += got;
    ended_ = got == 0;
    if (ended_) CheckWhole(storedCrc_);
    return got;
  }

  size_t Inflate(char* out, size_t room) {
    if (state_->avail_in == 0 && !inputEnded_) {
      const size_t got = ReadStored(input_.get(), kCompressedRead);
      inputEnded_ = got == 0;
      state_->next_in = input_.get();
      state_->avail_in = static_cast<uint32_t>(got);
    }
    state_->next_out = reinterpret_cast<uint8_t*>(out);
    state_->avail_out = static_cast<uint32_t>(std::min<size_t>(room, UINT32_MAX));
    const int status = Isal().inflate(state_.get());
    const size_t produced = room - state_->avail_out;
    size_ += produced;
    if (status < 0) {
      Damaged(std::string("its compressed data is broken: ") + InflateFailure(status));
    }
    if (state_->block_state == ISAL_BLOCK_FINISH) {
      ended_ = true;
      CheckWhole(state_->crc);
    } else if (produced == 0 && inputEnded_ && state_->avail_in == 0) {
      Damaged("its compressed data ends early");
    }
    return produced;
  }

  int file_;
  uint64_t next_ = 0;  // where in the file the next stored bytes are
  std::string description_;
  bool inflating_;
  std::unique_ptr<inflate_state> state_;  // large: its window and tables
  std::unique_ptr<unsigned char[]> input_;
  bool inputEnded_ = false;
  bool ended_ = false;
  uLong storedCrc_ = 0;
  uint64_t size_ = 0;
  uint64_t expectedCrc_;
  uint64_t compressedLeft_;
  uint64_t expectedSize_;
};

PartReader::PartReader(unzFile zip, int file, const ZipEntry& entry, std::string description,
                       bool ahead)
    : source_(std::make_unique<Source>(zip, file, entry, std::move(description))), ahead_(ahead) {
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
