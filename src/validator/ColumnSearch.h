#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ado/Field.h"
#include "platform/ado/Recordset.h"

namespace zelvik::validator {

// How the column checks find a configured column in what the source reports.

// Database tables: the first field, by position, whose lower-cased name
// equals the key (the configured name lower-cased); -1 when none does.
int32_t FindField(const ado::Fields& fields, const std::string& key);

struct FoundColumn {
  std::string name;  // COLUMN_NAME: the configured name may match only once trimmed
  int32_t type;
};
// Sheets: scans the columns rowset from its first row for the first
// COLUMN_NAME equal to the key, both lower-cased and trimmed.
std::optional<FoundColumn> FindColumn(ado::Recordset& columns, const std::string& key);

}  // namespace zelvik::validator
