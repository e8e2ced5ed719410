#pragma once

#include <filesystem>
#include <string>

namespace zelvik::test {

// A fresh directory under the build tree's test-tmp (or under `base`),
// removed at the end.
class TempDir {
 public:
  TempDir();
  explicit TempDir(const std::filesystem::path& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Writes a file (creating folders) and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// The path of a file of the shared test data, e.g. Testdata("mdb/nwind.mdb").
std::filesystem::path Testdata(const std::string& relative);

}  // namespace zelvik::test
