#include "platform/ado/sqlite/SqliteFile.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "platform/file/RegularFile.h"
#include "zelvik/Error.h"

namespace zelvik::ado::sqlite {
namespace {

constexpr char kHeader[] = "SQLite format 3";  // and its closing zero byte
constexpr size_t kHeaderBytes = 100;

[[noreturn]] void Fail(const std::string& provider, const std::string& path,
                       const std::string& reason) {
  throw Error(errc::DataAccess,
              provider + ": the database file '" + path + "' cannot be opened: " + reason,
              provider);
}

uint32_t BigEndian(std::string_view bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// SQLite reads a page that the file cuts short as if zeros filled its end,
// so a cut file could read as other data rather than fail.
void CheckWholePages(std::string_view head, int64_t size, const std::string& path,
                     const std::string& provider) {
  const uint32_t stored = BigEndian(head, 16, 2);
  const int64_t pageSize = stored == 1 ? 65536 : stored;
  // A size that is no page size is SQLite's to refuse.
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return;
  if (size % pageSize != 0) {
    Fail(provider, path,
         "the file is cut short or damaged (" + std::to_string(size) +
             " bytes do not make whole pages of " + std::to_string(pageSize) + " bytes)");
  }
  // The page count in the header holds when it was written with the
  // change counter as it stands.
  const uint32_t pages = BigEndian(head, 28, 4);
  if (pages != 0 && BigEndian(head, 92, 4) == BigEndian(head, 24, 4) && size / pageSize < pages) {
    Fail(provider, path,
         "the file is cut short (it holds " + std::to_string(size / pageSize) +
             " pages, its header says " + std::to_string(pages) + ")");
  }
}

// Bytes 18 and 19 of the header: 2 when the file keeps a write-ahead log.
bool InWalMode(std::string_view head) {
  return head.size() > 19 && (head[18] == 2 || head[19] == 2);
}

// A URI filename, which SQLite reads with %-escapes.
std::string UriOf(const std::string& path, const char* parameters) {
  std::string uri = "file://";
  for (const char c : std::filesystem::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?" + parameters;
}

// A reader of a file in WAL mode creates the -wal and -shm files beside it
// when they are missing. With no changes in the log the file alone is
// read, as immutable; changes in the log are read through the index that
// exists; and a log without an index cannot be read without creating one.
std::string WalSourceUri(const std::string& path, const std::string& provider) {
  struct stat log {};
  if (stat((path + "-wal").c_str(), &log) != 0 || log.st_size == 0) {
    return UriOf(path, "immutable=1");
  }
  struct stat index {};
  if (stat((path + "-shm").c_str(), &index) != 0) {
    Fail(provider, path,
         "its write-ahead log ('-wal') holds changes, and reading them needs its index "
         "('-shm'), which is missing; it would have to be created beside the file");
  }
  return UriOf(path, "mode=ro");
}

}  // namespace

bool StartsAsSqliteFile(std::string_view head) {
  return head.substr(0, sizeof kHeader) == std::string_view(kHeader, sizeof kHeader);
}

bool HasSqliteHeader(const std::string& path) {
  try {
    return StartsAsSqliteFile(file::RegularFile(path).ReadHead(sizeof kHeader));
  } catch (const file::FileRefused&) {
    return false;
  }
}

SqliteFile::SqliteFile(const std::string& path, bool readOnly, const std::string& provider,
                       int busyMilliseconds) {
  std::string head;
  int64_t size = 0;
  try {
    const file::RegularFile file(path);
    size = file.Size();
    if (size == 0) Fail(provider, path, "the file is empty");
    head = file.ReadHead(kHeaderBytes);
  } catch (const file::FileRefused& e) {
    Fail(provider, path, e.what());
  }
  if (!StartsAsSqliteFile(head)) Fail(provider, path, "it is not an SQLite database");
  if (readOnly && head.size() == kHeaderBytes) CheckWholePages(head, size, path, provider);

  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  // A source is only read: nothing may be created beside it.
  if (readOnly && InWalMode(head)) {
    name = WalSourceUri(path, provider);
    flags |= SQLITE_OPEN_URI;
  }
  if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    Fail(provider, path, reason);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyMilliseconds);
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
