#pragma once

#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelvik::tool {

using Arguments = std::span<const std::string>;

// Wrong use of the command line; main reports it and exits with 64.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads "--name value" options and "--flag" flags (a flag's value is "").
// An option not listed, a value missing or a stray word is a UsageError.
std::map<std::string, std::string> ParseOptions(Arguments args,
                                                const std::set<std::string_view>& withValue,
                                                const std::set<std::string_view>& flags = {});

// Applies --registry-dir and --system-dir when given.
void ApplyDirectoryOptions(const std::map<std::string, std::string>& options);

}  // namespace zelvik::tool
