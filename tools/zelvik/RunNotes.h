#pragma once

#include <cstdint>
#include <string>

#include "tools/zelvik/Configuration.h"
#include "tools/zelvik/VerboseLog.h"

namespace zelvik::tool {

// For --verbose: where the check looks (registry, configuration, message
// catalogue), the source and the provider that reads it, and the result
// database; never a password.
void NoteWhatIsOpened(VerboseLog& log, const std::string& maskedSource,
                      const std::string& sourceDescription, int16_t type,
                      const Configuration& configuration, const std::string& resultConnection);

}  // namespace zelvik::tool
