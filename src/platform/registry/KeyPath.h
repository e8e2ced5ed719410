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

// The child directory matching a key name: the exact name first, else the
// first (in name order) that matches without regard to letter case.
std::optional<std::filesystem::path> FindChildKey(const std::filesystem::path& parent,
                                                  const std::string& name);

// The file of a value; empty when the name could reach outside the key.
std::optional<std::filesystem::path> ValueFile(const std::filesystem::path& key,
                                               std::string_view valueName);

}  // namespace zelvik::registry::detail
