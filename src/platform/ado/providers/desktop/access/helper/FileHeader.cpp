#include "platform/ado/providers/desktop/access/helper/FileHeader.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/file/RegularFile.h"
#include "zelvik/Error.h"

namespace zelvik::ado::mdb {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";
constexpr size_t kJet3PageSize = 2048;
constexpr size_t kPageSize = 4096;
constexpr int kJet3 = 0;
constexpr int kNewestKnownFormat = 6;
// The engine obscures part of the first page with RC4 under this fixed key.
constexpr std::array<uint8_t, 4> kHeaderKey = {0xc7, 0xda, 0x39, 0x6b};
constexpr size_t kObscuredStart = 0x18;
constexpr size_t kPasswordOffset = 0x42;
constexpr size_t kPageKeyOffset = 0x3e;
constexpr size_t kCreationDateOffset = 0x72;
constexpr size_t kAceEncryptionLengthOffset = 0x299;

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw Error(
      errc::DataAccess,
      std::string(kProvider) + ": the database file '" + path + "' cannot be opened: " + why,
      kProvider);
}

void Rc4(const std::array<uint8_t, 4>& key, uint8_t* data, size_t size) {
  std::array<uint8_t, 256> state;
  for (int i = 0; i < 256; ++i) state[i] = static_cast<uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + state[i] + key[i % key.size()]) & 0xff;
    std::swap(state[i], state[j]);
  }
  for (size_t n = 0, i = 0, j = 0; n < size; ++n) {
    i = (i + 1) & 0xff;
    j = (j + state[i]) & 0xff;
    std::swap(state[i], state[j]);
    data[n] ^= state[(state[i] + state[j]) & 0xff];
  }
}

uint32_t Get32(const uint8_t* data) {
  return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

// Jet 4 and later mask the password once more with the whole-day part of
// the creation date; an unset password is all zeros once both masks are off.
bool HasPassword(const uint8_t* page, int format) {
  const size_t length = format == kJet3 ? 20 : 40;
  std::array<uint8_t, 4> mask{};
  if (format != kJet3) {
    double created = 0;
    std::memcpy(&created, page + kCreationDateOffset, sizeof created);
    const auto days = created > -2147483648.0 && created < 2147483648.0
                          ? static_cast<uint32_t>(static_cast<int32_t>(created))
                          : 0u;
    for (int i = 0; i < 4; ++i) mask[i] = static_cast<uint8_t>(days >> (8 * i));
  }
  for (size_t i = 0; i < length; ++i) {
    if ((page[kPasswordOffset + i] ^ mask[i % 4]) != 0) return true;
  }
  return false;
}

}  // namespace

int64_t CheckFileHeader(const std::string& path) {
  std::array<uint8_t, kPageSize> page{};
  size_t got = 0;
  int64_t size = 0;
  bool locked = false;
  try {
    const file::RegularFile file(path);
    const std::string head = file.ReadHead(kPageSize);
    std::copy(head.begin(), head.end(), page.begin());
    got = head.size();
    size = file.Size();
    // A writer that holds a lock on the file is changing it under us.
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    locked = fcntl(file.Descriptor(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  } catch (const file::FileRefused& e) {
    Refuse(path, e.ErrorNumber() == ENOENT ? "the file does not exist" : e.what());
  }
  if (size == 0) Refuse(path, "the file is empty");
  if (locked) Refuse(path, "it is locked by another program");

  static constexpr std::string_view kJet = "Standard Jet DB";
  static constexpr std::string_view kAce = "Standard ACE DB";
  const std::string_view engine(reinterpret_cast<const char*>(page.data()) + 4, kJet.size());
  if (got < kJet3PageSize || page[0] != 0 || page[1] != 1 || (engine != kJet && engine != kAce)) {
    Refuse(path, "it is not an Access database file");
  }
  const int format = page[0x14];
  if (format > kNewestKnownFormat) {
    Refuse(path, "its format (" + std::to_string(format) + ") is not one this provider reads");
  }
  const size_t pageSize = format == kJet3 ? kJet3PageSize : kPageSize;
  if (got < pageSize || size % static_cast<int64_t>(pageSize) != 0 ||
      size < static_cast<int64_t>(3 * pageSize)) {
    Refuse(path, "the file is cut short or damaged (" + std::to_string(size) +
                     " bytes do not make whole pages of a database)");
  }

  Rc4(kHeaderKey, page.data() + kObscuredStart, format == kJet3 ? 126 : 128);
  if (format >= 2 && (page[kAceEncryptionLengthOffset] | page[kAceEncryptionLengthOffset + 1])) {
    Refuse(path, "it is encrypted with a password");
  }
  if (Get32(page.data() + kPageKeyOffset) != 0) Refuse(path, "it is encrypted");
  if (HasPassword(page.data(), format)) Refuse(path, "it is protected by a database password");
  return size;
}

}  // namespace zelvik::ado::mdb
