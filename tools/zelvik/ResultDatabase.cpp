#include "tools/zelvik/ResultDatabase.h"

#include <sqlite3.h>

#include <exception>
#include <filesystem>
#include <memory>

#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::tool {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, ColumnName TEXT, "
    "ErrInfo TEXT)";

bool SameRecord(const ErrorRecord& a, const ErrorRecord& b) {
  return a.type == b.type && a.typeValue == b.typeValue && a.tableName == b.tableName &&
         a.columnName == b.columnName && a.errInfo == b.errInfo;
}

// A null (a host's own row may hold one) reads as the empty text.
std::string TextOf(const ado::Field& field) {
  const Variant& value = field.Value();
  return value.IsNull() ? std::string() : value.ToText();
}

}  // namespace

void CreateMissingSqliteResultDatabase(const std::string& resultConnection) {
  ado::ConnectionString parsed = ado::ConnectionString::Parse(resultConnection);
  if (!text::EqualsIgnoringCase(parsed.Get("Provider"), "SQLite")) return;
  const std::string path = parsed.Get("Data Source");
  std::error_code error;
  if (path.empty() || std::filesystem::exists(path, error) || error) return;
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, &sqlite3_close);
  if (opened != SQLITE_OK ||
      sqlite3_exec(database.get(), kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string why = raw != nullptr ? sqlite3_errmsg(raw) : "out of memory";
    throw Error(errc::DataAccess, "cannot create the result database " + path + ": " + why,
                "zelvik");
  }
}

StoredRows ReadStoredRows(const std::string& resultConnection) {
  StoredRows stored;
  try {
    ado::Connection connection;
    connection.SetCursorLocation(ado::adUseClient);
    connection.Open(resultConnection);
    auto rows = connection.Execute(
        "select Type, TypeValue, TableName, ColumnName, ErrInfo from Zelvik_ErrInfo");
    for (; !rows->EOF_(); rows->MoveNext()) {
      ado::Fields fields = rows->GetFields();
      ErrorRecord row;
      row.type = TextOf(fields.Item(0));
      row.typeValue = TextOf(fields.Item(1));
      row.tableName = TextOf(fields.Item(2));
      row.columnName = TextOf(fields.Item(3));
      row.errInfo = TextOf(fields.Item(4));
      stored.rows.push_back(std::move(row));
    }
    connection.Close();
  } catch (const std::exception& failure) {
    stored.rows.clear();
    stored.failure = failure.what();
  }
  return stored;
}

std::optional<std::vector<ErrorRecord>> MatchRunRecords(
    const std::vector<ErrorRecord>& rows, const std::vector<ErrorRecord>& runRecords) {
  if (rows.size() != runRecords.size()) return std::nullopt;
  std::vector<bool> taken(runRecords.size(), false);
  std::vector<ErrorRecord> matched;
  for (const ErrorRecord& row : rows) {
    size_t i = 0;
    while (i < runRecords.size() && (taken[i] || !SameRecord(row, runRecords[i]))) ++i;
    if (i == runRecords.size()) return std::nullopt;
    taken[i] = true;
    matched.push_back(row);
    matched.back().detail = runRecords[i].detail;
  }
  return matched;
}

}  // namespace zelvik::tool
