#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

namespace zelvik::registry::detail {

// The key names of a path, split at "\"; empty when a name could reach
// outside its parent directory ("", ".", "..", or one holding "/").
std::optional<std::vector<std::string>> SplitKeyPath(std::string_view path);

// The directory of a predefined key, or empty for any other handle.
std::optional<std::filesystem::path> PredefinedKeyDirectory(HKEY key);

// Where a key path leads below a directory. Each name may match several
// directories that differ only in letter case (keys made by hand beside
// registered ones); every one is tried, the exact spelling first, then the
// others in name order, and a key is all the directories its path reaches.
struct KeyMatch {
  // Every directory that the whole path reaches and that the process may
  // read and enter, in the order above.
  std::vector<std::filesystem::path> keys;
  // The first of the paths that lead deepest: the directory searched from,
  // then one directory for each name matched. A writer goes on from its end.
  std::vector<std::filesystem::path> deepest;
  bool denied = false;  // some directory on the way could not be read or entered
};
KeyMatch MatchKeyPath(const std::filesystem::path& from, const std::vector<std::string>& names);

// The file of a value; empty when the name could reach outside the key.
std::optional<std::filesystem::path> ValueFile(const std::filesystem::path& key,
                                               std::string_view valueName);

// The file of a value in the first of a key's directories that holds it.
std::optional<std::filesystem::path> FirstValueFile(const std::vector<std::filesystem::path>& key,
                                                    std::string_view valueName);

}  // namespace zelvik::registry::detail
