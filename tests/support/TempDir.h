#pragma once

#include <filesystem>
#include <string>

#include "support/Testdata.h"

namespace zelvik::test {

// A fresh directory under the build tree's test-tmp, removed at the end.
class TempDir {
 public:
  TempDir();
  // In the system's temporary folder instead, open to every user, for a test
  // whose child process drops to another user: the build tree may sit in a
  // folder that others cannot enter.
  static TempDir OpenToEveryone();
  TempDir(TempDir&& other) noexcept;
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes a file (creating folders) and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& content) const;

 private:
  explicit TempDir(const std::filesystem::path& base);
  std::filesystem::path path_;
};

}  // namespace zelvik::test
