#include "ScratchFile.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace zelvik::fuzz {
namespace {

// Made on first use, removed with what the readers left in it at exit.
struct ScratchDirectory {
  ScratchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::filesystem::path(tmp != nullptr ? tmp : "/tmp") /
           ("zelvik-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::filesystem::path path;
};

}  // namespace

const std::string& ScratchFile(std::string_view name, std::string_view bytes) {
  static const ScratchDirectory dir;
  static std::map<std::string, std::string, std::less<>> paths;
  auto found = paths.find(name);
  if (found == paths.end()) found = paths.emplace(name, (dir.path / name).string()).first;
  std::ofstream out(found->second, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + found->second);
  return found->second;
}

}  // namespace zelvik::fuzz
