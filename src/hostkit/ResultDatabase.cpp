#include "hostkit/ResultDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "platform/ado/ConnectionString.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::hostkit {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, ColumnName TEXT, "
    "ErrInfo TEXT)";

[[noreturn]] void CannotCreate(const std::string& path, const std::string& why) {
  throw Error(errc::DataAccess, "cannot create the result database " + path + ": " + why, "zelvik");
}

// A new empty file beside `path` under a name no one can guess or have
// linked elsewhere beforehand.
std::string CreateTemporaryBeside(const std::string& path) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".zelvik-%08x%08x", random(), random());
    std::string name = path + suffix;
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST) CannotCreate(path, std::strerror(errno));
  }
  CannotCreate(path, "no free temporary name beside it");
}

// Removes the temporary file whatever becomes of the database.
struct RemovedOnExit {
  std::string path;
  ~RemovedOnExit() {
    unlink(path.c_str());
    unlink((path + "-journal").c_str());
  }
};

void MakeResultTable(const std::string& file, const std::string& path) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, &sqlite3_close);
  if (opened != SQLITE_OK ||
      sqlite3_exec(database.get(), kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    CannotCreate(path, raw != nullptr ? sqlite3_errmsg(raw) : "out of memory");
  }
  if (sqlite3_close(database.release()) != SQLITE_OK) CannotCreate(path, "the close failed");
}

}  // namespace

void CreateMissingSqliteResultDatabase(const std::string& resultConnection) {
  ado::ConnectionString parsed = ado::ConnectionString::Parse(resultConnection);
  if (!text::EqualsIgnoringCase(parsed.Get("Provider"), "SQLite")) return;
  const std::string path = parsed.Get("Data Source");
  struct stat status {};
  if (path.empty()) return;
  if (lstat(path.c_str(), &status) == 0) {
    // Only a link to a file that is there is used; the file is never made
    // where a link points, which someone else may have chosen.
    if (S_ISLNK(status.st_mode) && stat(path.c_str(), &status) != 0 && errno == ENOENT) {
      CannotCreate(path,
                   "it is a link to a file that does not exist; no file is made through a link");
    }
    return;
  }
  // Anything but a missing file is for the open to tell.
  if (errno != ENOENT) return;
  const RemovedOnExit temporary{CreateTemporaryBeside(path)};
  MakeResultTable(temporary.path, path);
  // Whole or not at all: of creators at the same time, one links its file
  // into place and the others use that one.
  if (link(temporary.path.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    CannotCreate(path, std::strerror(errno));
  }
}

std::string ResultTableIdentity(const std::string& resultConnection) {
  const ado::ConnectionString parsed = ado::ConnectionString::Parse(resultConnection);
  if (text::EqualsIgnoringCase(parsed.Get("Provider"), "SQLite")) {
    const std::string path = parsed.Get("Data Source");
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
      return "sqlite file " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    }
    std::error_code error;
    return "sqlite path " + std::filesystem::weakly_canonical(path, error).string();
  }
  std::vector<std::string> pairs;
  for (const auto& [key, value] : parsed.Pairs()) pairs.push_back(text::Lowered(key) + "=" + value);
  std::ranges::sort(pairs);
  std::string identity = "connection";
  for (const std::string& pair : pairs) identity += ";" + pair;
  return identity;
}

}  // namespace zelvik::hostkit
