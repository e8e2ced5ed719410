#include "platform/ado/providers/desktop/sqlite_file/SqliteFileTable.h"

#include "platform/ado/sqlite/DeclaredType.h"
#include "platform/ado/sqlite/SqliteStatement.h"
#include "platform/text/SqlText.h"

namespace zelvik::ado::sqlite {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

}  // namespace

SqliteFileTable::SqliteFileTable(sqlite3* db, std::string name, bool view)
    : name_(std::move(name)), view_(view) {
  sqlite::SqliteStatement statement(db, "SELECT * FROM " + text::QuotedName(name_), kProvider);
  for (int i = 0, n = sqlite3_column_count(statement.Get()); i < n; ++i) {
    // A view's column has the declared type of the column it comes from.
    columns_.push_back(ColumnInfoFromDeclaredType(sqlite3_column_name(statement.Get(), i),
                                                  sqlite3_column_decltype(statement.Get(), i)));
  }
}

const std::vector<ado::ColumnInfo>& CatalogColumns() {
  static const std::vector<ado::ColumnInfo> columns{
      {"Name", ado::adVarWChar, 255, ado::NotApplicable, ado::NotApplicable},
      {"Type", ado::adSmallInt, 2, 5, ado::NotApplicable}};
  return columns;
}

}  // namespace zelvik::ado::sqlite
