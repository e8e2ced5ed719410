#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

namespace zelvik::file {

// What tells a file apart from another file, or from itself before it was
// changed, without reading it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};  // a change of permissions or links shows only here

  bool operator==(const FileIdentity& other) const;
};

// The identity of the file at `path` as it is now; nothing when there is none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace zelvik::file
