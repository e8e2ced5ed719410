#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace zelvik::ado::sqlite {

// True when a file's first bytes are SQLite's header.
bool StartsAsSqliteFile(std::string_view head);
// True when the regular file at `path` starts with SQLite's header; what is
// no regular file is not looked into.
bool HasSqliteHeader(const std::string& path);

// An open SQLite file, closed when it goes. Opening checks that the file
// exists, is an SQLite database and can be read, so that a missing, empty,
// foreign, damaged or locked file fails here, with `provider` and the path
// in the description. Opened read-only, it creates nothing beside the file,
// also in WAL mode: it then fails when the file's write-ahead log holds
// changes but has no index to read them by. Another connection's lock is
// waited for up to `busyMilliseconds`, from the open on.
class SqliteFile {
 public:
  SqliteFile(const std::string& path, bool readOnly, const std::string& provider,
             int busyMilliseconds);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  sqlite3* Get() const noexcept { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace zelvik::ado::sqlite
