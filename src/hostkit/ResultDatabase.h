#pragma once

#include <string>

namespace zelvik::hostkit {

// The command acts as the host, which owns the result table: an SQLite
// result database that does not exist yet is made with an empty
// Zelvik_ErrInfo. Any other result database is used as it stands. Fails
// with zelvik::Error when the file cannot be made.
void CreateMissingSqliteResultDatabase(const std::string& resultConnection);

// What tells two result tables apart: the table is always Zelvik_ErrInfo,
// so the database it is in. For SQLite the file's device and inode (its
// path while it does not exist), otherwise the connection string's pairs
// with the keys' letter case and order ignored. Equal texts, one table.
std::string ResultTableIdentity(const std::string& resultConnection);

}  // namespace zelvik::hostkit
