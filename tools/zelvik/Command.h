#pragma once

#include <map>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zelvik/Error.h"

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

// The value of an option the command cannot do without, or a UsageError.
std::string RequiredOption(const std::map<std::string, std::string>& options,
                           const std::string& name);
// --format: one of `formats`, the first when not given; else a UsageError.
std::string FormatOption(const std::map<std::string, std::string>& options,
                         const std::vector<std::string>& formats);

// Applies --registry-dir and --system-dir when given.
void ApplyDirectoryOptions(const std::map<std::string, std::string>& options);

// After a failure to create a registered class: that the components are
// found through the registry and `zelvik register` puts them there.
void ExplainUnregistered(std::ostream& err, const std::string& command, const Error& error);

}  // namespace zelvik::tool
