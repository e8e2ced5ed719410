#pragma once

#include <minizip/unzip.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ado/providers/desktop/workbook/xlsx/PartReader.h"

namespace zelvik::ado::excel::xlsx {

// The parts of a ZIP package, read one at a time as a stream.
class ZipPackage {
 public:
  // Fails with an Error when the file is no readable ZIP archive.
  explicit ZipPackage(const std::string& path);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // Part names match without regard to letter case, and an entry stored with
  // backslashes ("xl\workbook.xml") answers to its forward-slash name, as
  // some writers store them.
  bool Has(std::string_view partName) const;
  // The most bytes the part can hold when inflated: what the archive says,
  // and never more than deflate can make of its compressed bytes.
  uint64_t MostBytes(std::string_view partName) const;
  // Hands the part's bytes to `consume` in chunks, never the whole part at
  // once. Fails when the part is missing or damaged (a bad checksum included).
  void Read(std::string_view partName,
            const std::function<void(const char* data, size_t size)>& consume) const;
  // The part's bytes piece by piece, inflated ahead on a second thread when
  // `ahead`; the package is not to be used otherwise until the reader goes.
  std::unique_ptr<PartReader> Open(std::string_view partName, bool ahead) const;

 private:
  const ZipEntry* Find(std::string_view partName) const;

  // minizip reads a record that the file's end cuts short as zeros; the
  // package watches its reads for one that comes back short. The parts'
  // bytes are read from the file that minizip opens.
  struct FileAccess {
    zlib_filefunc64_def functions{};
    open64_file_func open = nullptr;
    read_file_func read = nullptr;
    int file = -1;
    std::atomic<bool> cutShort = false;
  };
  static voidpf ZCALLBACK WatchedOpen(voidpf access, const void* path, int mode);
  static uLong ZCALLBACK WatchedRead(voidpf access, voidpf stream, void* bytes, uLong size);
  void FailIfCutShort() const;

  std::string path_;
  FileAccess access_;
  unzFile zip_ = nullptr;
  std::unordered_map<std::string, ZipEntry> entries_;  // by normalised name
};

}  // namespace zelvik::ado::excel::xlsx
