#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/SqlText.h"

namespace zelvik::validator {

// Configured names reach SQL only in these forms, so that no name can
// change what a query does.

using text::BracketedName;
using text::TextLiteral;
// N'text' with every "'" doubled.
std::string UnicodeTextLiteral(std::string_view text);

// The number of rows whose column is null (alsoEmptyText: or holds '').
std::string NullCountSql(std::string_view table, std::string_view column, bool alsoEmptyText);
struct NullTest {
  std::string_view column;
  bool alsoEmptyText;
};
// In one row, what NullCountSql gives for each test, in their order: the
// same criteria counted in one pass, in the dialect of the source type
// (CASE for "0", Jet's IIF otherwise).
std::string NullCountsSql(std::string_view table, const std::vector<NullTest>& tests,
                          std::string_view sourceType);
// The names of the objects the existence query of the source type counts:
// the user tables of schema dbo (type "0"), or the tables and queries.
std::string CountedTablesSql(std::string_view sourceType);
// The number of all rows of the table.
std::string RowCountSql(std::string_view table);

}  // namespace zelvik::validator
