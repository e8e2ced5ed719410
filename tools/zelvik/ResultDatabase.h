#pragma once

#include <optional>
#include <string>
#include <vector>

#include "validator/ErrorRecords.h"

namespace zelvik::tool {

// The command acts as the host, which owns the result table: an SQLite
// result database that does not exist yet is made with an empty
// Zelvik_ErrInfo. Any other result database is used as it stands. Fails
// with zelvik::Error when the file cannot be made.
void CreateMissingSqliteResultDatabase(const std::string& resultConnection);

struct StoredRows {
  std::vector<ErrorRecord> rows;  // in the order the table returns them
  std::string failure;            // why they could not be read; empty when they were
};

// The rows of Zelvik_ErrInfo, read back through the data access layer.
StoredRows ReadStoredRows(const std::string& resultConnection);

// When the stored rows are exactly this run's records (in any order), each
// row with the detail of its record; nothing otherwise.
std::optional<std::vector<ErrorRecord>> MatchRunRecords(const std::vector<ErrorRecord>& rows,
                                                        const std::vector<ErrorRecord>& runRecords);

}  // namespace zelvik::tool
