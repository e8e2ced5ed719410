#include "validator/SqlText.h"

namespace zelvik::validator {

namespace {

std::string Doubled(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    out += c;
    if (c == quote) out += c;
  }
  return out;
}

}  // namespace

std::string BracketedName(std::string_view name) { return "[" + Doubled(name, ']') + "]"; }

std::string TextLiteral(std::string_view text) { return "'" + Doubled(text, '\'') + "'"; }

std::string UnicodeTextLiteral(std::string_view text) { return "N" + TextLiteral(text); }

std::string NullCountSql(std::string_view table, std::string_view column, bool alsoEmptyText) {
  std::string sql = "SELECT COUNT(*) FROM " + BracketedName(table) + " WHERE " +
                    BracketedName(column) + " IS NULL";
  if (alsoEmptyText) sql += " OR " + BracketedName(column) + " = ''";
  return sql;
}

std::string RowCountSql(std::string_view table) {
  return "SELECT COUNT(*) FROM " + BracketedName(table);
}

}  // namespace zelvik::validator
