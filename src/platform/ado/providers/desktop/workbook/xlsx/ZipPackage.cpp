#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/ado/providers/desktop/workbook/xlsx/ZipLibrary.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::xlsx {
namespace {

std::string Normalised(std::string_view name) {
  std::string normal;
  normal.reserve(name.size());
  for (char c : name) {
    normal += c == '\\' ? '/' : text::LowerByte(c);
  }
  if (!normal.empty() && normal.front() == '/') normal.erase(0, 1);
  return normal;
}

uint64_t LittleEndian(std::string_view bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// minizip as Debian ships it reports a ZIP64 entry's sizes as 0xFFFFFFFF, as
// the directory's 32-bit fields hold them. The entry's ZIP64 field (0x0001)
// has them, each only where its 32-bit field is 0xFFFFFFFF: inflated size,
// compressed size, then the local header's place, which minizip then does
// not know either.
void TakeZip64Sizes(std::string_view extra, ZipEntry& entry) {
  constexpr uint64_t kInZip64Field = 0xFFFFFFFF;
  if (entry.size != kInZip64Field && entry.compressedSize != kInZip64Field) return;
  for (size_t at = 0; at + 4 <= extra.size();) {
    const size_t size = LittleEndian(extra, at + 2, 2);
    if (at + 4 + size > extra.size()) return;
    if (LittleEndian(extra, at, 2) == 0x0001) {
      const std::string_view field = extra.substr(at + 4, size);
      size_t next = 0;
      for (uint64_t* value : {&entry.size, &entry.compressedSize}) {
        if (*value != kInZip64Field || next + 8 > field.size()) continue;
        *value = LittleEndian(field, next, 8);
        next += 8;
      }
      entry.beyondReach = entry.compressedSize >= kInZip64Field || next + 8 <= field.size();
      return;
    }
    at += 4 + size;
  }
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Error(errc::DataAccess, "cannot read the workbook '" + path + "': " + why, "Workbook");
}

}  // namespace

voidpf ZCALLBACK ZipPackage::WatchedOpen(voidpf access, const void* path, int mode) {
  auto& watched = *static_cast<FileAccess*>(access);
  voidpf stream = watched.open(nullptr, path, mode);
  // The standard functions' stream is the stdio file they open.
  if (stream != nullptr) watched.file = fileno(static_cast<FILE*>(stream));
  return stream;
}

uLong ZCALLBACK ZipPackage::WatchedRead(voidpf access, voidpf stream, void* bytes, uLong size) {
  auto& watched = *static_cast<FileAccess*>(access);
  const uLong got = watched.read(nullptr, stream, bytes, size);
  if (got < size) watched.cutShort = true;
  return got;
}

void ZipPackage::FailIfCutShort() const {
  if (access_.cutShort) Fail(path_, "the file ends inside the archive's records");
}

ZipPackage::ZipPackage(const std::string& path) : path_(path) {
  // The standard functions use no context of their own.
  Zip().fileFunctions(&access_.functions);
  access_.open = access_.functions.zopen64_file;
  access_.functions.zopen64_file = &WatchedOpen;
  access_.read = access_.functions.zread_file;
  access_.functions.zread_file = &WatchedRead;
  access_.functions.opaque = &access_;
  zip_ = Zip().open(path.c_str(), &access_.functions);
  if (zip_ == nullptr) Fail(path, "it is no readable ZIP package");
  // Names are kept as the archive holds them: the parts of a package are
  // named in ASCII, or in UTF-8 with the archive's flag for it.
  std::string name(256, '\0');  // longer ones are asked for again
  std::string extra(UINT16_MAX, '\0');
  for (int status = Zip().goToFirstFile(zip_); status != UNZ_END_OF_LIST_OF_FILE;
       status = Zip().goToNextFile(zip_)) {
    unz_file_info64 info;
    ZipEntry entry;
    const auto readInfo = [&] {
      return Zip().currentFileInfo(zip_, &info, name.data(), name.size(), extra.data(),
                                   extra.size(), nullptr, 0);
    };
    if (status == UNZ_OK) status = readInfo();
    if (status == UNZ_OK && info.size_filename > name.size()) {
      name.resize(info.size_filename);
      status = readInfo();
    }
    if (status == UNZ_OK) status = Zip().filePosition(zip_, &entry.position);
    if (status != UNZ_OK) {
      Zip().close(zip_);
      Fail(path, std::string("its directory is damaged (") + ZipStatusText(status) + ")");
    }
    entry.method = info.compression_method;
    entry.encrypted = (info.flag & 1) != 0;
    entry.crc = info.crc;
    entry.compressedSize = info.compressed_size;
    entry.size = info.uncompressed_size;
    TakeZip64Sizes(std::string_view(extra.data(), info.size_file_extra), entry);
    entries_.emplace(Normalised(std::string_view(name.data(), info.size_filename)), entry);
  }
  if (access_.cutShort) {
    Zip().close(zip_);
    FailIfCutShort();
  }
}

ZipPackage::~ZipPackage() { Zip().close(zip_); }

const ZipEntry* ZipPackage::Find(std::string_view partName) const {
  auto found = entries_.find(Normalised(partName));
  return found == entries_.end() ? nullptr : &found->second;
}

bool ZipPackage::Has(std::string_view partName) const { return Find(partName) != nullptr; }

uint64_t ZipPackage::MostBytes(std::string_view partName) const {
  // Deflate makes at most 258 bytes of every two bits it reads.
  constexpr uint64_t kMostInflation = 1032;
  const ZipEntry* entry = Find(partName);
  if (entry == nullptr) return 0;
  const uint64_t compressed =
      std::min<uint64_t>(entry->compressedSize, UINT64_MAX / kMostInflation - 1);
  return std::min(entry->size,
                  entry->method == kZipStored ? compressed : (compressed + 1) * kMostInflation);
}

std::unique_ptr<PartReader> ZipPackage::Open(std::string_view partName, bool ahead) const {
  const ZipEntry* entry = Find(partName);
  if (entry == nullptr) Fail(path_, "the part '" + std::string(partName) + "' is missing");
  auto reader = std::make_unique<PartReader>(
      zip_, access_.file, *entry,
      "cannot read the workbook '" + path_ + "': the part '" + std::string(partName) + "'", ahead);
  FailIfCutShort();
  return reader;
}

void ZipPackage::Read(std::string_view partName,
                      const std::function<void(const char* data, size_t size)>& consume) const {
  const std::unique_ptr<PartReader> part = Open(partName, false);
  for (PartPiece piece; !piece.last;) {
    piece = part->Next();
    if (!piece.bytes.empty()) consume(piece.bytes.data(), piece.bytes.size());
  }
}

}  // namespace zelvik::ado::excel::xlsx
