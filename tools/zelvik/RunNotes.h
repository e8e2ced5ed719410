#pragma once

#include <cstdint>
#include <string>

#include "tools/zelvik/Configuration.h"
#include "tools/zelvik/VerboseLog.h"
#include "zelvik/SourceDescription.h"

namespace zelvik::tool {

// For --verbose: where the check looks (registry, configuration, message
// catalogue), the source and the provider that reads it, and the result
// database; never a password.
void NoteWhatIsOpened(VerboseLog& log, const SourceDescription& source, int16_t type,
                      const Configuration& configuration, const std::string& resultConnection);

}  // namespace zelvik::tool
