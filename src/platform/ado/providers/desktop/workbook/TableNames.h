#pragma once

#include <string>
#include <string_view>

namespace zelvik::ado::excel {

// How a worksheet and the names in a workbook appear as tables: a sheet as
// "Sheet1$", a name local to a sheet as "Sheet1$Name", a workbook-level name
// as itself. `Listed` forms are what the tables schema rowset shows: wrapped
// in apostrophes (inner ones doubled) unless the sheet name is only letters,
// digits and "_" and does not start with a digit. Queries may use either form.
std::string SheetTableName(std::string_view sheet);
std::string LocalNameTableName(std::string_view sheet, std::string_view name);
std::string ListedTableName(std::string_view sheet, const std::string& tableName);

bool SheetNameNeedsQuotes(std::string_view sheet);

}  // namespace zelvik::ado::excel
