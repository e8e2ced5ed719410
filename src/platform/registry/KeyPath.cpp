#include "platform/registry/KeyPath.h"

#include <system_error>

#include "platform/text/LetterCase.h"
#include "zelvik/Settings.h"

namespace zelvik::registry {
namespace detail {
namespace {

bool IsSafeName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

std::optional<std::vector<std::string>> SplitKeyPath(std::string_view path) {
  std::vector<std::string> names;
  if (path.empty()) return names;
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    std::string_view name = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (!IsSafeName(name)) return std::nullopt;
    names.emplace_back(name);
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

std::optional<std::filesystem::path> PredefinedKeyDirectory(HKEY key) {
  const char* name = nullptr;
  if (key == HKEY_CLASSES_ROOT) name = "HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) name = "HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) name = "HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) name = "HKEY_USERS";
  if (name == nullptr) return std::nullopt;
  return RootDirectory() / name;
}

std::optional<std::filesystem::path> FindChildKey(const std::filesystem::path& parent,
                                                  const std::string& name) {
  std::error_code error;
  auto exact = parent / name;
  if (std::filesystem::is_directory(exact, error)) return exact;
  std::optional<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
    auto candidate = entry.path().filename().string();
    if (!text::EqualsIgnoringCase(candidate, name) || !entry.is_directory(error)) continue;
    if (!found || candidate < found->filename().string()) found = entry.path();
  }
  return found;
}

std::optional<std::filesystem::path> ValueFile(const std::filesystem::path& key,
                                               std::string_view valueName) {
  if (valueName.empty()) return key / "@";
  if (!IsSafeName(valueName)) return std::nullopt;
  return key / std::string(valueName);
}

}  // namespace detail

std::filesystem::path RootDirectory() {
  return Settings::Process().Get(Setting::RegistryDirectory);
}

}  // namespace zelvik::registry
