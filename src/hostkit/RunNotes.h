#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/Configuration.h"
#include "zelvik/SourceDescription.h"

namespace zelvik::hostkit {

// For --verbose, one line each: where the check looks (registry,
// configuration, message catalogue), the source and the provider that reads
// it, and the result database (none for an empty connection string); never
// a password. Finding the catalogue and the kind of the source file reads
// the disk.
std::vector<std::string> WhatIsOpened(const SourceDescription& source, int16_t type,
                                      const Configuration& configuration,
                                      const std::string& resultConnection);

}  // namespace zelvik::hostkit
