#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "zelvik/Error.h"
#include "zelvik/Variant.h"

namespace zelvik::ado::sqlite {

// The failure of an SQLite call as a zelvik::Error from `source`; "no such
// table" becomes errc::NoSuchTable so that callers can tell it apart.
Error SqliteError(sqlite3* db, const std::string& source, const std::string& what);
// The table that the last failed call on `db` could not find, if that was
// why it failed.
std::optional<std::string> MissingTableName(sqlite3* db);

// One prepared statement, finalised when it goes.
class SqliteStatement {
 public:
  // Fails unless `sql` is exactly one statement.
  SqliteStatement(sqlite3* db, const std::string& sql, std::string source);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  sqlite3_stmt* Get() const noexcept { return statement_; }
  // Binds to the "?" placeholders in order; fails when the counts differ.
  void Bind(const std::vector<Variant>& parameters);
  // True while a row stands; fails with SQLite's reason.
  bool Step();

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string source_;
};

// An integer as the data access layer hands it out for a column of type
// `type` (adEmpty: a computed column).
Variant IntegerValue(int64_t value, int32_t type);

// Reads column `i` of the current row as the data access layer hands it out
// for a column of type `type` (adEmpty: a computed column, typed by value).
Variant ReadValue(sqlite3_stmt* statement, int i, int32_t type);

// What a computed column reports, from the values it holds (all rows).
ado::ColumnInfo ComputedColumnInfo(const std::string& name,
                                   const std::vector<std::vector<Variant>>& rows, int i);

// Steps through every row of a bound statement; `columns` describes each
// result column (adEmpty type for a computed one, then typed by value).
ado::ResultSet ReadResult(SqliteStatement& statement, std::vector<ado::ColumnInfo> columns);

}  // namespace zelvik::ado::sqlite
