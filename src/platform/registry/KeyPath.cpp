#include "platform/registry/KeyPath.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

namespace {

class KeySearch {
 public:
  explicit KeySearch(const std::vector<std::string>& names) : names_(names) {}

  KeyMatch From(const std::filesystem::path& directory) {
    Visit(directory);
    return found_;
  }

 private:
  void Visit(const std::filesystem::path& directory) {
    path_.push_back(directory);
    const bool entered = access(directory.c_str(), R_OK | X_OK) == 0;
    if (!entered && errno == EACCES) found_.denied = true;
    // Deeper wins; at the same depth, one that can be entered.
    if (path_.size() > found_.deepest.size() ||
        (path_.size() == found_.deepest.size() && entered && !deepestEntered_)) {
      found_.deepest = path_;
      deepestEntered_ = entered;
    }
    if (entered && path_.size() == names_.size() + 1) found_.keys.push_back(directory);
    if (entered && path_.size() <= names_.size()) VisitChildren(directory);
    path_.pop_back();
  }

  void VisitChildren(const std::filesystem::path& directory) {
    const std::string& name = names_[path_.size() - 1];
    std::error_code error;
    if (std::filesystem::is_directory(directory / name, error)) Visit(directory / name);
    std::vector<std::filesystem::path> others;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
      const std::string candidate = entry.path().filename().string();
      if (candidate != name && text::EqualsIgnoringCase(candidate, name) &&
          entry.is_directory(error)) {
        others.push_back(entry.path());
      }
    }
    std::ranges::sort(others);
    for (const auto& other : others) Visit(other);
  }

  const std::vector<std::string>& names_;
  std::vector<std::filesystem::path> path_;
  bool deepestEntered_ = false;
  KeyMatch found_;
};

}  // namespace

KeyMatch MatchKeyPath(const std::filesystem::path& from, const std::vector<std::string>& names) {
  return KeySearch(names).From(from);
}

std::optional<std::filesystem::path> ValueFile(const std::filesystem::path& key,
                                               std::string_view valueName) {
  if (valueName.empty()) return key / "@";
  if (!IsSafeName(valueName)) return std::nullopt;
  return key / std::string(valueName);
}

std::optional<std::filesystem::path> FirstValueFile(const std::vector<std::filesystem::path>& key,
                                                    std::string_view valueName) {
  for (const auto& directory : key) {
    auto file = ValueFile(directory, valueName);
    std::error_code error;
    if (file && std::filesystem::exists(*file, error)) return file;
  }
  return std::nullopt;
}

}  // namespace detail

std::filesystem::path RootDirectory() {
  return Settings::Process().Get(Setting::RegistryDirectory);
}

}  // namespace zelvik::registry
