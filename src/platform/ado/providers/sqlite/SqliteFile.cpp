#include "platform/ado/providers/sqlite/SqliteFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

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

bool HasSqliteHeader(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char header[sizeof kHeader] = {};
  return file.read(header, sizeof header) && std::memcmp(header, kHeader, sizeof kHeader) == 0;
}

SqliteFile::SqliteFile(const std::string& path, bool readOnly, const std::string& provider) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) Fail(provider, path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) Fail(provider, path, "it is not a regular file");
  if (info.st_size == 0) Fail(provider, path, "the file is empty");
  if (!HasSqliteHeader(path)) Fail(provider, path, "it is not an SQLite database");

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
