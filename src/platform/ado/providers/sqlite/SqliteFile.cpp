#include "platform/ado/providers/sqlite/SqliteFile.h"

#include "platform/file/RegularFile.h"
#include "zelvik/Error.h"

namespace zelvik::ado::sqlite {
namespace {

constexpr char kHeader[] = "SQLite format 3";  // and its closing zero byte

[[noreturn]] void Fail(const std::string& provider, const std::string& path,
                       const std::string& reason) {
  throw Error(errc::DataAccess,
              provider + ": the database file '" + path + "' cannot be opened: " + reason,
              provider);
}

}  // namespace

bool HasSqliteHeader(std::string_view head) {
  return head.substr(0, sizeof kHeader) == std::string_view(kHeader, sizeof kHeader);
}

SqliteFile::SqliteFile(const std::string& path, bool readOnly, const std::string& provider) {
  try {
    const file::RegularFile file(path);
    if (file.Size() == 0) Fail(provider, path, "the file is empty");
    if (!HasSqliteHeader(file.ReadHead(sizeof kHeader))) {
      Fail(provider, path, "it is not an SQLite database");
    }
  } catch (const file::FileRefused& e) {
    Fail(provider, path, e.what());
  }

  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    Fail(provider, path, reason);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 200);
  // Reading the schema touches the header and the catalogue pages: damage
  // and another process's exclusive lock show here rather than later.
  char* message = nullptr;
  if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message) !=
      SQLITE_OK) {
    std::string reason = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    sqlite3_close(db_);
    db_ = nullptr;
    Fail(provider, path, reason);
  }
}

SqliteFile::~SqliteFile() { sqlite3_close(db_); }

}  // namespace zelvik::ado::sqlite
