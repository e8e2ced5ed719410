#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zelvik::file {

// Why a file was not opened or read: the text says it ("No such file or
// directory", "it is not a regular file", ...), with the system's error
// number where there is one.
class FileRefused : public std::runtime_error {
 public:
  explicit FileRefused(const std::string& why, int error = 0)
      : std::runtime_error(why), error_(error) {}
  int ErrorNumber() const noexcept { return error_; }

 private:
  int error_;
};

// A file that a path names, opened for reading only when it is a regular
// file. The open never waits: a FIFO, a device or a directory is refused
// rather than opened, so that naming one neither blocks nor reads without
// end. Fails with FileRefused.
class RegularFile {
 public:
  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  int Descriptor() const noexcept { return fd_; }
  int64_t Size() const noexcept { return size_; }
  // Up to `count` bytes from the start; fewer when the file is shorter.
  std::string ReadHead(size_t count) const;
  // The whole file; fails when it holds more than `limit` bytes.
  std::string ReadAll(size_t limit) const;

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

}  // namespace zelvik::file
