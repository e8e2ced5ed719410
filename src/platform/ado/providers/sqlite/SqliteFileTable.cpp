#include "platform/ado/providers/sqlite/SqliteFileTable.h"

#include "platform/ado/providers/sqlite/DeclaredType.h"
#include "platform/jet/SqliteStatement.h"
#include "platform/text/SqlText.h"

namespace zelvik::ado::sqlite {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

class FileCursor : public jet::TableCursor {
 public:
  FileCursor(sqlite3* db, const std::string& sql, std::vector<int> positions)
      : statement_(db, sql, kProvider), positions_(std::move(positions)) {}

  bool Next() override { return statement_.Step(); }

  jet::Cell Value(int column) override {
    sqlite3_stmt* s = statement_.Get();
    const int i = positions_[column];
    switch (sqlite3_column_type(s, i)) {
      case SQLITE_INTEGER:
        return jet::Cell::Integer(sqlite3_column_int64(s, i));
      case SQLITE_FLOAT:
        return jet::Cell::Real(sqlite3_column_double(s, i));
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return jet::Cell::Text({text, static_cast<size_t>(sqlite3_column_bytes(s, i))});
      }
      case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(s, i));
        return jet::Cell::Blob({data, static_cast<size_t>(sqlite3_column_bytes(s, i))});
      }
      default:
        return jet::Cell::Null();
    }
  }

 private:
  jet::SqliteStatement statement_;
  std::vector<int> positions_;  // by table column: its place in the SELECT
};

class CatalogCursor : public jet::TableCursor {
 public:
  explicit CatalogCursor(const std::vector<CatalogTable::Entry>& entries) : entries_(entries) {}
  bool Next() override { return ++row_ < entries_.size(); }
  jet::Cell Value(int column) override {
    const auto& entry = entries_[row_];
    return column == 0 ? jet::Cell::Text(entry.name) : jet::Cell::Integer(entry.type);
  }

 private:
  const std::vector<CatalogTable::Entry>& entries_;
  size_t row_ = static_cast<size_t>(-1);
};

}  // namespace

SqliteFileTable::SqliteFileTable(sqlite3* db, std::string name, bool view)
    : db_(db), name_(std::move(name)), view_(view) {
  jet::SqliteStatement statement(db_, "SELECT * FROM " + text::QuotedName(name_), kProvider);
  for (int i = 0, n = sqlite3_column_count(statement.Get()); i < n; ++i) {
    const char* column = sqlite3_column_name(statement.Get(), i);
    sqlNames_.emplace_back(column);
    // A view's column has the declared type of the column it comes from.
    columns_.push_back(
        ColumnInfoFromDeclaredType(column, sqlite3_column_decltype(statement.Get(), i)));
  }
}

std::unique_ptr<jet::TableCursor> SqliteFileTable::Scan(const std::vector<int>& columns) const {
  std::string select;
  std::vector<int> positions(columns_.size(), 0);
  for (size_t i = 0; i < columns.size(); ++i) {
    if (!select.empty()) select += ", ";
    select += text::QuotedName(sqlNames_.at(columns[i]));
    positions[columns[i]] = static_cast<int>(i);
  }
  if (select.empty()) select = "NULL";
  return std::make_unique<FileCursor>(db_, "SELECT " + select + " FROM " + text::QuotedName(name_),
                                      std::move(positions));
}

const std::vector<ado::ColumnInfo>& CatalogColumns() {
  static const std::vector<ado::ColumnInfo> columns{
      {"Name", ado::adVarWChar, 255, ado::NotApplicable, ado::NotApplicable},
      {"Type", ado::adSmallInt, 2, 5, ado::NotApplicable}};
  return columns;
}

CatalogTable::CatalogTable(std::vector<Entry> entries) : entries_(std::move(entries)) {}

std::unique_ptr<jet::TableCursor> CatalogTable::Scan(const std::vector<int>&) const {
  return std::make_unique<CatalogCursor>(entries_);
}

}  // namespace zelvik::ado::sqlite
