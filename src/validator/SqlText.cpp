#include "validator/SqlText.h"

namespace zelvik::validator {

std::string UnicodeTextLiteral(std::string_view text) { return "N" + TextLiteral(text); }

std::string NullCountSql(std::string_view table, std::string_view column, bool alsoEmptyText) {
  std::string sql = "SELECT COUNT(*) FROM " + BracketedName(table) + " WHERE " +
                    BracketedName(column) + " IS NULL";
  if (alsoEmptyText) sql += " OR " + BracketedName(column) + " = ''";
  return sql;
}

std::string CountedTablesSql(std::string_view sourceType) {
  if (sourceType == "0") {
    return "SELECT name FROM dbo.sysobjects WHERE OBJECTPROPERTY(id, N'IsUserTable') = 1 AND uid "
           "= SCHEMA_ID(N'dbo')";
  }
  return "SELECT name FROM msysobjects WHERE Type IN (1, 4, 5, 6)";
}

std::string RowCountSql(std::string_view table) {
  return "SELECT COUNT(*) FROM " + BracketedName(table);
}

}  // namespace zelvik::validator
