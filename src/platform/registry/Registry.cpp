#include "platform/registry/Registry.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_set>

#include "platform/registry/KeyPath.h"

namespace zelvik::registry {

struct KeyHandle {
  std::filesystem::path directory;
};

namespace {

std::mutex handlesMutex;
std::unordered_set<HKEY> openHandles;

// The directory behind a predefined or open key.
std::optional<std::filesystem::path> DirectoryOf(HKEY key) {
  if (auto predefined = detail::PredefinedKeyDirectory(key)) return predefined;
  std::lock_guard lock(handlesMutex);
  if (!openHandles.contains(key)) return std::nullopt;
  return key->directory;
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, uint32_t options, uint32_t samDesired,
                      HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  auto directory = DirectoryOf(key);
  if (!directory) return ERROR_INVALID_HANDLE;
  auto names = detail::SplitKeyPath(subKey == nullptr ? "" : subKey);
  if (!names) return ERROR_FILE_NOT_FOUND;
  for (const auto& name : *names) {
    // A parent that cannot be read hides its children.
    if (access(directory->c_str(), R_OK | X_OK) != 0) {
      return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    }
    auto child = detail::FindChildKey(*directory, name);
    if (!child) return ERROR_FILE_NOT_FOUND;
    directory = std::move(child);
  }
  if (access(directory->c_str(), R_OK | X_OK) != 0) {
    return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  }
  auto* handle = new KeyHandle{std::move(*directory)};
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
  auto directory = DirectoryOf(key);
  if (!directory) return ERROR_INVALID_HANDLE;
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  auto file = detail::ValueFile(*directory, valueName == nullptr ? "" : valueName);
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
