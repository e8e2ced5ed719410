#include "validator/SqlText.h"

namespace zelvik::validator {

std::string UnicodeTextLiteral(std::string_view text) { return "N" + TextLiteral(text); }

namespace {

std::string NullCriterion(std::string_view column, bool alsoEmptyText) {
  std::string criterion = BracketedName(column) + " IS NULL";
  if (alsoEmptyText) criterion += " OR " + BracketedName(column) + " = ''";
  return criterion;
}

}  // namespace

std::string NullCountSql(std::string_view table, std::string_view column, bool alsoEmptyText) {
  return "SELECT COUNT(*) FROM " + BracketedName(table) + " WHERE " +
         NullCriterion(column, alsoEmptyText);
}

std::string NullCountsSql(std::string_view table, const std::vector<NullTest>& tests,
                          std::string_view sourceType) {
  std::string counts;
  std::string anyOf;
  for (const NullTest& test : tests) {
    const std::string criterion = NullCriterion(test.column, test.alsoEmptyText);
    const bool first = &test == &tests.front();
    counts +=
        (first ? "" : ", ") + (sourceType == "0" ? "COUNT(CASE WHEN " + criterion + " THEN 1 END)"
                                                 : "COUNT(IIF(" + criterion + ", 1, NULL))");
    anyOf += (first ? "(" : " OR (") + criterion + ")";
  }
  // Only the rows that some count takes reach the counting, which costs more
  // per row than the criteria.
  return "SELECT " + counts + " FROM " + BracketedName(table) + " WHERE " + anyOf;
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
