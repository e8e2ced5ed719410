#pragma once

#include <string>
#include <string_view>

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
// The names of the objects the existence query of the source type counts:
// the user tables of schema dbo (type "0"), or the tables and queries.
std::string CountedTablesSql(std::string_view sourceType);
// The number of all rows of the table.
std::string RowCountSql(std::string_view table);

}  // namespace zelvik::validator
