#pragma once

#include <string>

namespace zelvik::hostkit {

// The command acts as the host, which owns the result table: an SQLite
// result database that does not exist yet is made with an empty
// Zelvik_ErrInfo. Any other result database is used as it stands. Fails
// with zelvik::Error when the file cannot be made.
void CreateMissingSqliteResultDatabase(const std::string& resultConnection);

}  // namespace zelvik::hostkit
