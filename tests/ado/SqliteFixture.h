#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zelvik::test {

// Creates an SQLite file by running `script` in it.
inline std::filesystem::path CreateSqliteFile(const std::filesystem::path& path,
                                              const std::string& script) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  char* message = nullptr;
  const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
  std::string reason = message == nullptr ? "" : message;
  sqlite3_free(message);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(reason);
  return path;
}

}  // namespace zelvik::test
