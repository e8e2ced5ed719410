#include "platform/file/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelvik::file {
namespace {

// Reads up to `count` bytes at `offset`; fewer only at the end of the file.
size_t ReadAt(int fd, char* data, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(fd, data + done, count - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      throw FileRefused(std::strerror(error), error);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

}  // namespace

RegularFile::RegularFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    throw FileRefused(std::strerror(error), error);
  }
  struct stat info {};
  const int error = fstat(fd_, &info) == 0 ? 0 : errno;
  if (error != 0 || !S_ISREG(info.st_mode)) {
    close(fd_);
    fd_ = -1;
    if (error != 0) throw FileRefused(std::strerror(error), error);
    throw FileRefused(S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file");
  }
  size_ = info.st_size;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) close(fd_);
}

std::string RegularFile::ReadHead(size_t count) const {
  std::string bytes(count, '\0');
  bytes.resize(ReadAt(fd_, bytes.data(), count, 0));
  return bytes;
}

std::string RegularFile::ReadAll(size_t limit) const {
  const auto tooLarge = [&] {
    return FileRefused("it is too large (more than " + std::to_string(limit) + " bytes)");
  };
  if (size_ > static_cast<int64_t>(limit)) throw tooLarge();
  // One byte past the size tells a file that has grown since it was opened.
  std::string bytes(static_cast<size_t>(size_) + 1, '\0');
  bytes.resize(ReadAt(fd_, bytes.data(), bytes.size(), 0));
  while (bytes.size() > static_cast<size_t>(size_)) {
    if (bytes.size() > limit) throw tooLarge();
    char chunk[65536];
    const size_t got = ReadAt(fd_, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  return bytes;
}

}  // namespace zelvik::file
