#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/registry/KeyPath.h"
#include "platform/registry/Registry.h"
#include "zelvik/Error.h"

namespace zelvik::registry {
namespace {

constexpr const char* kSource = "Registry";

std::vector<std::string> NamesOf(std::string_view path) {
  auto names = detail::SplitKeyPath(path);
  if (!names) {
    throw Error(errc::InvalidArgument, "invalid registry key path \"" + std::string(path) + "\"",
                kSource);
  }
  return *names;
}

std::filesystem::path TopDirectory(HKEY root) {
  auto directory = detail::PredefinedKeyDirectory(root);
  if (!directory) throw Error(errc::InvalidArgument, "not a predefined registry key", kSource);
  return *directory;
}

// Keys and values are written with these modes whatever the process's umask:
// the registry names the modules that are loaded, so only its owner may
// change it.
constexpr mode_t kKeyMode = 0755;
constexpr mode_t kValueMode = 0644;

[[noreturn]] void FailToWrite(const std::string& what, const std::filesystem::path& path,
                              int error) {
  throw Error(
      errc::Fail,
      "cannot " + what + " " + path.string() + ": " + std::generic_category().message(error),
      kSource);
}

// Makes a directory with the key mode; one that is there already is kept as
// it is.
void MakeKeyDirectory(const std::filesystem::path& directory) {
  if (mkdir(directory.c_str(), kKeyMode) != 0) {
    const int error = errno;
    std::error_code ignored;
    if (error == EEXIST && std::filesystem::is_directory(directory, ignored)) return;
    FailToWrite("create registry key", directory, error == EEXIST ? ENOTDIR : error);
  }
  if (chmod(directory.c_str(), kKeyMode) != 0) FailToWrite("set the mode of", directory, errno);
}

// The top directory, and the folders above it up to the first that is there.
void MakeTopDirectory(const std::filesystem::path& top) {
  std::error_code error;
  if (std::filesystem::is_directory(top, error)) return;
  if (top.has_parent_path() && top.parent_path() != top) MakeTopDirectory(top.parent_path());
  MakeKeyDirectory(top);
}

// The directories of an existing key, every spelling of it, without
// creating anything; empty when there is none.
std::vector<std::filesystem::path> FindKey(HKEY root, std::string_view path) {
  return detail::MatchKeyPath(TopDirectory(root), NamesOf(path)).keys;
}

// Reuses the spelling of every key that is there already, whatever its
// letter case, and makes the rest.
std::filesystem::path CreateKeyDirectory(HKEY root, std::string_view path) {
  auto names = NamesOf(path);
  const std::filesystem::path top = TopDirectory(root);
  MakeTopDirectory(top);
  const std::vector<std::filesystem::path> made = detail::MatchKeyPath(top, names).deepest;
  std::filesystem::path directory = made.back();
  for (size_t i = made.size() - 1; i < names.size(); ++i) {
    directory /= names[i];
    MakeKeyDirectory(directory);
  }
  return directory;
}

std::filesystem::path ValueFileOf(const std::filesystem::path& key, std::string_view valueName) {
  auto file = detail::ValueFile(key, valueName);
  if (!file) {
    throw Error(errc::InvalidArgument,
                "invalid registry value name \"" + std::string(valueName) + "\"", kSource);
  }
  return *file;
}

}  // namespace

void CreateKey(HKEY root, std::string_view path) { CreateKeyDirectory(root, path); }

void SetValue(HKEY root, std::string_view path, std::string_view valueName, std::string_view text) {
  auto file = ValueFileOf(CreateKeyDirectory(root, path), valueName);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kValueMode);
  if (fd < 0) FailToWrite("write registry value", file, errno);
  int error = fchmod(fd, kValueMode) != 0 ? errno : 0;
  for (size_t written = 0; error == 0 && written < text.size();) {
    const ssize_t count = write(fd, text.data() + written, text.size() - written);
    if (count < 0 && errno != EINTR) error = errno;
    if (count > 0) written += static_cast<size_t>(count);
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) FailToWrite("write registry value", file, error);
}

std::optional<std::string> GetValue(HKEY root, std::string_view path, std::string_view valueName) {
  auto file = ValueFilePath(root, path, valueName);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool KeyExists(HKEY root, std::string_view path) { return !FindKey(root, path).empty(); }

void DeleteKeyTree(HKEY root, std::string_view path) {
  if (NamesOf(path).empty()) {
    throw Error(errc::InvalidArgument, "refusing to delete a predefined registry key", kSource);
  }
  for (const auto& key : FindKey(root, path)) {
    std::error_code error;
    std::filesystem::remove_all(key, error);
    if (error) {
      throw Error(errc::Fail, "cannot delete registry key " + key.string() + ": " + error.message(),
                  kSource);
    }
  }
}

void DeleteValue(HKEY root, std::string_view path, std::string_view valueName) {
  for (const auto& key : FindKey(root, path)) {
    std::error_code error;
    std::filesystem::remove(ValueFileOf(key, valueName), error);
  }
}

void DeleteEmptyKeys(HKEY root, std::string_view path) {
  const std::vector<std::filesystem::path> chain =
      detail::MatchKeyPath(TopDirectory(root), NamesOf(path)).deepest;
  std::error_code error;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!std::filesystem::is_empty(*it, error) || error) return;
    std::filesystem::remove(*it, error);
  }
}

std::optional<std::filesystem::path> ValueFilePath(HKEY root, std::string_view path,
                                                   std::string_view valueName) {
  ValueFileOf(TopDirectory(root), valueName);  // refuses a name that could reach outside
  return detail::FirstValueFile(FindKey(root, path), valueName);
}

}  // namespace zelvik::registry
