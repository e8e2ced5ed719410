#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zelvik/Command.h"

namespace zelvik::tool {

// What `check` and `validate` take alike from their options.
struct SourceOptions {
  std::string source;  // the source description, which may hold a password
  int16_t type = 0;
  std::string format;    // one of the command's formats
  std::string language;  // the language identifier the check is given
};

// Reads them in this order: the source, --type, --format (one of `formats`),
// --quiet against --verbose; then applies the directories and the language.
// A wrong one is a UsageError.
SourceOptions ReadSourceOptions(const Options& options, const std::vector<std::string>& formats,
                                const std::string& command);

}  // namespace zelvik::tool
