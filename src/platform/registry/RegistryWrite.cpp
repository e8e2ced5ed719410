#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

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

// The directory of an existing key, without creating anything.
std::optional<std::filesystem::path> FindKey(HKEY root, std::string_view path) {
  std::filesystem::path directory = TopDirectory(root);
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) return std::nullopt;
  for (const auto& name : NamesOf(path)) {
    auto child = detail::FindChildKey(directory, name);
    if (!child) return std::nullopt;
    directory = *child;
  }
  return directory;
}

std::filesystem::path CreateKeyDirectory(HKEY root, std::string_view path) {
  auto names = NamesOf(path);
  std::filesystem::path directory = TopDirectory(root);
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  for (const auto& name : names) {
    auto child = detail::FindChildKey(directory, name);
    directory = child ? *child : directory / name;
    if (!child) std::filesystem::create_directory(directory, error);
    if (error) {
      throw Error(errc::Fail,
                  "cannot create registry key " + directory.string() + ": " + error.message(),
                  kSource);
    }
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
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    throw Error(errc::Fail,
                "cannot write registry value " + file.string() +
                    (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()),
                kSource);
  }
}

std::optional<std::string> GetValue(HKEY root, std::string_view path, std::string_view valueName) {
  auto key = FindKey(root, path);
  if (!key) return std::nullopt;
  std::ifstream in(ValueFileOf(*key, valueName), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool KeyExists(HKEY root, std::string_view path) { return FindKey(root, path).has_value(); }

void DeleteKeyTree(HKEY root, std::string_view path) {
  if (NamesOf(path).empty()) {
    throw Error(errc::InvalidArgument, "refusing to delete a predefined registry key", kSource);
  }
  auto key = FindKey(root, path);
  if (!key) return;
  std::error_code error;
  std::filesystem::remove_all(*key, error);
  if (error) {
    throw Error(errc::Fail, "cannot delete registry key " + key->string() + ": " + error.message(),
                kSource);
  }
}

void DeleteValue(HKEY root, std::string_view path, std::string_view valueName) {
  auto key = FindKey(root, path);
  if (!key) return;
  std::error_code error;
  std::filesystem::remove(ValueFileOf(*key, valueName), error);
}

void DeleteEmptyKeys(HKEY root, std::string_view path) {
  auto names = NamesOf(path);
  std::vector<std::filesystem::path> chain{TopDirectory(root)};
  for (const auto& name : names) {
    auto child = detail::FindChildKey(chain.back(), name);
    if (!child) break;
    chain.push_back(*child);
  }
  std::error_code error;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!std::filesystem::is_empty(*it, error) || error) return;
    std::filesystem::remove(*it, error);
  }
}

}  // namespace zelvik::registry
