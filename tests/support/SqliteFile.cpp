#include "support/SqliteFile.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace zelvik::test {
namespace {

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

Database Open(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open(path.c_str(), &db);
  Database database(db, &sqlite3_close);
  if (rc != SQLITE_OK) throw std::runtime_error("cannot open " + path.string());
  return database;
}

}  // namespace

std::filesystem::path CreateSqliteFile(const std::filesystem::path& path,
                                       const std::string& script) {
  Database database = Open(path);
  char* message = nullptr;
  const int rc = sqlite3_exec(database.get(), script.c_str(), nullptr, nullptr, &message);
  std::string reason = message == nullptr ? "" : message;
  sqlite3_free(message);
  if (rc != SQLITE_OK) throw std::runtime_error("sqlite: " + reason);
  return path;
}

std::vector<std::string> SqliteRows(const std::filesystem::path& path, const std::string& query) {
  Database database = Open(path);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database.get(), query.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(database.get()));
  }
  std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
  std::vector<std::string> rows;
  while (sqlite3_step(raw) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(raw); ++i) {
      if (i > 0) row += '|';
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
      row += text == nullptr ? "NULL" : text;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace zelvik::test
