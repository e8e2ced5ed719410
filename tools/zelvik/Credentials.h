#pragma once

#include <ostream>
#include <string>

#include "tools/zelvik/Command.h"

namespace zelvik::tool {

// A connection text that may hold a password, from --NAME TEXT, from the
// file --NAME-file names (its first line), or from the environment variable,
// so that the password need not show in the process list. Giving both
// options, none of the three, or a file that cannot be read is a
// UsageError; a file that other users may read is used, with a warning on
// `err` unless the command is quiet.
std::string ConnectionOption(const Options& options, const std::string& name, const char* variable,
                             std::ostream& err, const std::string& command);

}  // namespace zelvik::tool
