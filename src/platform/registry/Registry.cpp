#include "platform/registry/Registry.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "platform/registry/KeyPath.h"

namespace zelvik::registry {

// Every spelling of the key that its path reaches.
struct KeyHandle {
  std::vector<std::filesystem::path> directories;
};

namespace {

std::mutex handlesMutex;
std::unordered_set<HKEY> openHandles;

// The directories behind a predefined or open key.
std::optional<std::vector<std::filesystem::path>> DirectoriesOf(HKEY key) {
  if (auto predefined = detail::PredefinedKeyDirectory(key)) {
    return std::vector<std::filesystem::path>{*predefined};
  }
  std::lock_guard lock(handlesMutex);
  if (!openHandles.contains(key)) return std::nullopt;
  return key->directories;
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, uint32_t options, uint32_t samDesired,
                      HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  auto parents = DirectoriesOf(key);
  if (!parents) return ERROR_INVALID_HANDLE;
  auto names = detail::SplitKeyPath(subKey == nullptr ? "" : subKey);
  if (!names) return ERROR_FILE_NOT_FOUND;
  // A key that cannot be read or entered hides itself and its children.
  std::vector<std::filesystem::path> directories;
  bool denied = false;
  for (const auto& parent : *parents) {
    detail::KeyMatch match = detail::MatchKeyPath(parent, *names);
    directories.insert(directories.end(), match.keys.begin(), match.keys.end());
    denied = denied || match.denied;
  }
  if (directories.empty()) return denied ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  auto* handle = new KeyHandle{std::move(directories)};
  std::lock_guard lock(handlesMutex);
  openHandles.insert(handle);
  *result = handle;
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  if (detail::PredefinedKeyDirectory(key)) return ERROR_SUCCESS;
  std::lock_guard lock(handlesMutex);
  if (openHandles.erase(key) == 0) return ERROR_INVALID_HANDLE;
  delete key;
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, uint32_t* reserved, uint32_t* type,
                         uint8_t* data, uint32_t* dataSize) {
  auto directories = DirectoriesOf(key);
  if (!directories) return ERROR_INVALID_HANDLE;
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  auto file = detail::FirstValueFile(*directories, valueName == nullptr ? "" : valueName);
  if (!file) return ERROR_FILE_NOT_FOUND;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  std::ostringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  if (type != nullptr) *type = REG_SZ;
  auto needed = static_cast<uint32_t>(text.size() + 1);
  if (dataSize == nullptr) return ERROR_SUCCESS;
  if (data == nullptr) {
    *dataSize = needed;
    return ERROR_SUCCESS;
  }
  if (*dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, text.c_str(), needed);
  *dataSize = needed;
  return ERROR_SUCCESS;
}

int OpenHandleCount() {
  std::lock_guard lock(handlesMutex);
  return static_cast<int>(openHandles.size());
}

}  // namespace zelvik::registry
