#pragma once

#include <filesystem>
#include <string>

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

// The path of a file of the shared test data, e.g. Testdata("mdb/nwind.mdb").
std::filesystem::path Testdata(const std::string& relative);
// Why Testdata(relative), which a user's clone lacks, cannot be used here;
// empty when it can.
std::string TestdataMissing(const std::string& relative);

}  // namespace zelvik::test
