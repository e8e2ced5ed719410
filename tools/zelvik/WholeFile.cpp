#include "tools/zelvik/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "zelvik/Error.h"

namespace zelvik::tool {

namespace {

constexpr const char* kSource = "zelvik";

[[noreturn]] void Fail(const std::string& what, int error) {
  throw Error(errc::Fail, what + ": " + std::strerror(error), kSource);
}

mode_t NewFileMode(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, size_t limit) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail("cannot read " + path, errno);
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    close(fd);
    Fail("cannot read " + path, error);
  }
  if (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) > limit) {
    close(fd);
    throw Error(
        errc::Fail,
        "cannot read " + path + ": " +
            (S_ISREG(status.st_mode) ? "it is larger than " + std::to_string(limit) + " bytes"
                                     : std::string("it is not a regular file")),
        kSource);
  }
  std::string bytes(static_cast<size_t>(status.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      Fail("cannot read " + path, error);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  close(fd);
  bytes.resize(done);
  return bytes;
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) Fail("cannot write a file beside " + path, errno);
  auto abandon = [&](const std::string& what) {
    const int error = errno;
    close(fd);
    unlink(temporary.c_str());
    Fail(what, error);
  };
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) abandon("cannot write " + temporary);
    done += static_cast<size_t>(written);
  }
  if (fchmod(fd, NewFileMode(path)) != 0) abandon("cannot set the permissions of " + temporary);
  if (fsync(fd) != 0) abandon("cannot write " + temporary);
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    Fail("cannot write " + temporary, error);
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    Fail("cannot replace " + path, error);
  }
}

}  // namespace zelvik::tool
