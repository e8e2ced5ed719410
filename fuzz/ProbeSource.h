#pragma once

#include <string>

namespace zelvik::fuzz {

// Opens the source and asks it what the checks ask: its tables and their
// columns, a sample row, the row count and each column's null count. An
// error the source reports ends the probe; anything else propagates.
void ProbeSource(const std::string& connectionString);

}  // namespace zelvik::fuzz
