#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/ado/Connection.h"
#include "support/AsNobody.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

// An SQLite source in WAL mode is read without creating or changing any
// file beside it, in a folder that may be read-only, and committed changes
// that sit in its write-ahead log are seen.
namespace zelvik::ado {
namespace {

namespace fs = std::filesystem;

void Run(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message != nullptr ? message : "";
    sqlite3_free(message);
    throw std::runtime_error(reason);
  }
}

// source.db whose file holds table t with one row; its log holds a
// committed NULL row and table u. `log` and `index` say whether the -wal
// and -shm files stay beside it; `emptyLog` leaves an empty -wal.
void MakeWalSource(const fs::path& dir, bool log, bool index, bool emptyLog = false) {
  const test::TempDir writer;
  const fs::path path = writer / "source.db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  Run(db,
      "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE t(a); "
      "INSERT INTO t VALUES (1); PRAGMA wal_checkpoint(TRUNCATE);");
  if (!emptyLog) Run(db, "INSERT INTO t VALUES (NULL); CREATE TABLE u(b);");
  // Copies taken while the writer is open: its close would fold the log in.
  fs::copy_file(path, dir / "source.db");
  if (log) fs::copy_file(path.string() + "-wal", dir / "source.db-wal");
  if (index) fs::copy_file(path.string() + "-shm", dir / "source.db-shm");
  sqlite3_close(db);
}

// The files of `dir` and a digest of each; the log's index (-shm) is shared
// memory that every reader marks, so only its name counts.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    files.insert(name.ends_with("-shm")
                     ? name
                     : name + " " +
                           std::to_string(std::hash<std::string>()(test::ReadFile(entry.path()))));
  }
  return files;
}

// Nulls in t and tables named u as the check sees them, or the failure.
std::string Read(const fs::path& dir) {
  try {
    Connection connection;
    connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (dir / "source.db").string());
    const auto count = [&](const char* sql) {
      return std::to_string(connection.Execute(sql)->GetFields().Item(0).Value().ToInt64());
    };
    return "nulls " + count("SELECT COUNT(*) FROM t WHERE a IS NULL") + ", tables u " +
           count("SELECT COUNT(*) FROM msysobjects WHERE name = 'u'");
  } catch (const Error& e) {
    return e.Description();
  }
}

struct WalCase {
  const char* name;
  bool log;
  bool index;
  bool emptyLog;
  const char* seen;  // what Read gives, or a part of the failure
};

void PrintTo(const WalCase& c, std::ostream* out) { *out << c.name; }

class SqliteWalSource : public ::testing::TestWithParam<WalCase> {};

TEST_P(SqliteWalSource, IsReadWithoutWritingBesideIt) {
  const WalCase& c = GetParam();
  const test::TempDir dir;
  MakeWalSource(dir.Path(), c.log, c.index, c.emptyLog);
  const std::set<std::string> before = Listing(dir.Path());
  const std::string seen = Read(dir.Path());
  EXPECT_NE(seen.find(c.seen), std::string::npos) << seen;
  EXPECT_EQ(Listing(dir.Path()), before);
}

// The same in a folder the reader may not write to. Root writes anywhere:
// as root, the reader is a child that drops to nobody.
TEST_P(SqliteWalSource, IsReadFromAReadOnlyFolder) {
  const WalCase& c = GetParam();
  const test::TempDir dir = test::TempDir::OpenToEveryone();
  MakeWalSource(dir.Path(), c.log, c.index, c.emptyLog);
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    fs::permissions(entry.path(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::set<std::string> before = Listing(dir.Path());
  const auto seen = [&] { return Read(dir.Path()).find(c.seen) != std::string::npos; };
  if (geteuid() != 0) {
    EXPECT_TRUE(seen()) << Read(dir.Path());
  } else {
    EXPECT_EQ(test::ExitStatusAsNobody([&] { return seen() ? 0 : 1; }), 0) << Read(dir.Path());
  }
  EXPECT_EQ(Listing(dir.Path()), before);
  fs::permissions(dir.Path(), fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteWalSource,
    ::testing::Values(
        WalCase{"file_alone", false, false, false, "nulls 0, tables u 0"},
        WalCase{"empty_log", true, true, true, "nulls 0, tables u 0"},
        // Read as immutable, the file alone would hide the NULL and table u.
        WalCase{"log_and_index", true, true, false, "nulls 1, tables u 1"},
        WalCase{"log_without_index", true, false, false,
                "its write-ahead log ('-wal') holds changes, and reading them needs its index "
                "('-shm'), which is missing"}),
    [](const ::testing::TestParamInfo<WalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvik::ado
