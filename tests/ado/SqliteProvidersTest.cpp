#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ado/SqliteFixture.h"
#include "platform/ado/Connection.h"
#include "support/ReadFile.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

using test::CreateSqliteFile;
using test::ReadFile;
using test::TempDir;

std::string JetString(const std::filesystem::path& path) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string() +
         ";Mode=ReadWrite;Persist Security Info=False";
}

Error OpenError(const std::string& connectionString) {
  Connection connection;
  try {
    connection.Open(connectionString);
  } catch (const Error& e) {
    EXPECT_FALSE(connection.IsOpen());
    return e;
  }
  ADD_FAILURE() << "opened: " << connectionString;
  return Error(0, "", "");
}

int64_t Count(Connection& connection, const std::string& sql,
              const std::vector<Variant>& parameters = {}) {
  return connection.Execute(sql, parameters)->GetFields().Item(0).Value().ToInt64();
}

struct DeclaredCase {
  const char* declared;
  int32_t type;
  int32_t size;
  int precision;
  int scale;
};

const DeclaredCase kDeclaredCases[] = {
    {"CHAR(10)", adWChar, 10, 255, 255},
    {"nchar(3)", adWChar, 3, 255, 255},
    {"CHARACTER(20)", adWChar, 20, 255, 255},
    {"VARCHAR(40)", adVarWChar, 40, 255, 255},
    {"NVARCHAR(50)", adVarWChar, 50, 255, 255},
    {"VARYING CHARACTER(7)", adVarWChar, 7, 255, 255},
    {"TEXT(30)", adVarWChar, 30, 255, 255},
    {"TEXT", adLongVarWChar, 536870910, 255, 255},
    {"CLOB", adLongVarWChar, 536870910, 255, 255},
    {"TINYINT", adUnsignedTinyInt, 1, 3, 255},
    {"SMALLINT", adSmallInt, 2, 5, 255},
    {"INT", adInteger, 4, 10, 255},
    {"integer", adInteger, 4, 10, 255},
    {"MEDIUMINT", adInteger, 4, 10, 255},
    {"BIGINT", adBigInt, 8, 19, 255},
    {"REAL", adDouble, 8, 15, 255},
    {"FLOAT", adDouble, 8, 15, 255},
    {"DOUBLE PRECISION", adDouble, 8, 15, 255},
    {"DECIMAL(18,2)", adNumeric, 19, 18, 2},
    {"NUMERIC(5)", adNumeric, 19, 5, 0},
    {"NUMERIC", adNumeric, 19, 18, 0},
    {"decimal( 10 , 4 )", adNumeric, 19, 10, 4},
    {"MONEY", adCurrency, 8, 19, 255},
    {"CURRENCY", adCurrency, 8, 19, 255},
    {"DATE", adDate, 8, 0, 255},
    {"DATETIME", adDate, 8, 0, 255},
    {"TIMESTAMP", adDate, 8, 0, 255},
    {"BOOLEAN", adBoolean, 2, 255, 255},
    {"BOOL", adBoolean, 2, 255, 255},
    {"BIT", adBoolean, 2, 255, 255},
    {"BLOB", adLongVarBinary, 1073741823, 255, 255},
    {"", adLongVarBinary, 1073741823, 255, 255},
};

class SqliteJetFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string columns;
    for (size_t i = 0; i < std::size(kDeclaredCases); ++i) {
      columns += (i == 0 ? "" : ", ") + std::string("c") + std::to_string(i) + " " +
                 kDeclaredCases[i].declared;
    }
    path_ = CreateSqliteFile(
        dir_ / "source.db", "CREATE TABLE typed(" + columns +
                                ");"
                                "CREATE TABLE Customers(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " name NVARCHAR(50), city TEXT, born DATE, vip BOOL);"
                                "INSERT INTO Customers(name, city, born, vip) VALUES"
                                " ('Alice', 'Oslo', 45000.5, 1), ('bob', '', NULL, 0),"
                                " (NULL, NULL, NULL, NULL);"
                                "CREATE VIEW [Big Spenders] AS SELECT name AS who, id * 2 AS twice,"
                                " city FROM Customers;"
                                "CREATE TABLE \"it's ]odd\" (x TEXT);");
    connection_.Open(JetString(path_));
  }

  TempDir dir_;
  std::filesystem::path path_;
  Connection connection_;
};

TEST_F(SqliteJetFile, FieldsReportTheDeclaredTypes) {
  auto rs = connection_.Execute("SELECT TOP 1 * FROM [typed]");
  Fields fields = rs->GetFields();
  ASSERT_EQ(fields.Count(), static_cast<int32_t>(std::size(kDeclaredCases)));
  for (size_t i = 0; i < std::size(kDeclaredCases); ++i) {
    const DeclaredCase& c = kDeclaredCases[i];
    Field field = fields.Item(static_cast<int32_t>(i));
    EXPECT_EQ(field.Type(), c.type) << c.declared;
    EXPECT_EQ(field.DefinedSize(), c.size) << c.declared;
    EXPECT_EQ(field.Precision(), c.precision) << c.declared;
    EXPECT_EQ(field.NumericScale(), c.scale) << c.declared;
  }
  EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_F(SqliteJetFile, ViewColumnsTakeTheTypeOfTheirSource) {
  auto rs = connection_.Execute("SELECT TOP 1 * FROM [big spenders]");
  Fields fields = rs->GetFields();
  EXPECT_EQ(fields.Item("who").Type(), adVarWChar);
  EXPECT_EQ(fields.Item("who").DefinedSize(), 50);
  EXPECT_EQ(fields.Item("twice").Type(), adLongVarBinary);  // an expression has no declared type
  EXPECT_EQ(fields.Item("city").Type(), adLongVarWChar);
  EXPECT_EQ(fields.Item("who").Value().ToText(), "Alice");
  // A column computed by the query itself is typed as Jet types it.
  auto count = connection_.Execute("SELECT COUNT(*), twice FROM [Big Spenders] GROUP BY twice");
  EXPECT_EQ(count->GetFields().Item(0).Type(), adInteger);
  EXPECT_EQ(count->GetFields().Item(1).Type(), adLongVarBinary);
}

TEST_F(SqliteJetFile, MsysobjectsListsTablesAndViewsWithoutRegardToCase) {
  const std::string exists = "SELECT COUNT(*) FROM msysobjects WHERE name = ?";
  EXPECT_EQ(Count(connection_, exists, {Variant("CUSTOMERS")}), 1);
  EXPECT_EQ(Count(connection_, exists, {Variant("big SPENDERS")}), 1);
  EXPECT_EQ(Count(connection_, exists, {Variant("it's ]odd")}), 1);
  EXPECT_EQ(Count(connection_, exists, {Variant("sqlite_sequence")}), 0);
  EXPECT_EQ(Count(connection_, exists, {Variant("Orders")}), 0);
  EXPECT_EQ(Count(connection_,
                  "SELECT COUNT(*) FROM MSysObjects WHERE Name = 'Big Spenders' "
                  "AND Type = 5"),
            1);
  EXPECT_EQ(Count(connection_, "SELECT COUNT(*) FROM msysobjects WHERE type = 1"), 3);
  auto catalogue = connection_.Execute("SELECT Name, Type FROM MSYSOBJECTS");
  Fields fields = catalogue->GetFields();
  EXPECT_EQ(fields.Item("name").Type(), adVarWChar);
  EXPECT_EQ(fields.Item("name").DefinedSize(), 255);
  EXPECT_EQ(fields.Item("type").Type(), adSmallInt);
}

TEST(SqliteJetFileCatalogue, AFileTableNamedMsysobjectsCannotHideIt) {
  TempDir dir;
  const auto path = CreateSqliteFile(dir / "odd.db",
                                     "CREATE TABLE MSysObjects(Id INTEGER, Name TEXT);"
                                     "INSERT INTO MSysObjects VALUES (1, 'orders');"
                                     "CREATE TABLE Orders(a);");
  Connection connection;
  connection.Open(JetString(path));
  EXPECT_EQ(
      Count(connection, "SELECT COUNT(*) FROM msysobjects WHERE name = 'ORDERS' AND Type = 1"), 1);
  EXPECT_EQ(Count(connection, "SELECT COUNT(*) FROM [MSysObjects]"), 2);
}

// Text criteria on columns declared as text skip the second look at the
// compiled statement; a view's column that holds no text, or one beside a
// text column, still gets it.
TEST(SqliteJetFileCriteria, ATextCriterionFailsOnlyWhereAColumnHoldsNoText) {
  TempDir dir;
  const auto path = CreateSqliteFile(dir / "criteria.db",
                                     "CREATE TABLE t(n INTEGER, s VARCHAR(10));"
                                     "INSERT INTO t VALUES (1, ''), (NULL, NULL), (3, 'x');"
                                     "CREATE VIEW v AS SELECT n, s FROM t;");
  Connection connection;
  connection.Open(JetString(path));
  EXPECT_EQ(Count(connection, "SELECT COUNT(*) FROM [t] WHERE [s] IS NULL OR [s] = ''"), 2);
  EXPECT_EQ(Count(connection, "SELECT COUNT(*) FROM [v] WHERE [s] IS NULL OR [s] = ''"), 2);
  EXPECT_EQ(Count(connection, "SELECT COUNT(*) FROM [t] WHERE [s] = 'x' AND [n] = 3"), 1);
  // The same statements with other texts: their criteria are judged once,
  // and a failing one fails every time.
  EXPECT_EQ(Count(connection, "SELECT COUNT(*) FROM [t] WHERE [s] = 'y' AND [n] = 3"), 0);
  for (const char* sql : {"SELECT COUNT(*) FROM [v] WHERE [n] IS NULL OR [n] = ''",
                          "SELECT COUNT(*) FROM [t] WHERE [s] = '' AND [n] = 'x'",
                          "SELECT COUNT(*) FROM [t] WHERE [s] = 'z' AND [n] = 'y'"}) {
    try {
      connection.Execute(sql);
      FAIL() << "a column that holds no text compared with text: " << sql;
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errc::CantConvertValue) << e.Description();
    }
  }
}

TEST_F(SqliteJetFile, QueriesComparesTextWithoutCaseAndKeepsJetTyping) {
  EXPECT_EQ(Count(connection_, "SELECT COUNT(*) FROM [customers] WHERE [name] = 'ALICE'"), 1);
  EXPECT_EQ(
      Count(connection_, "SELECT COUNT(*) FROM [Customers] WHERE [city] IS NULL OR [city] = ''"),
      2);
  EXPECT_EQ(Count(connection_, "SELECT COUNT(*) FROM [Customers] WHERE [born] IS NULL"), 2);
  EXPECT_EQ(Count(connection_, "SELECT COUNT(*) FROM [it's ]]odd]"), 0);
  EXPECT_EQ(
      Count(connection_, "SELECT COUNT(*) FROM [Customers] WHERE [city] = ?", {Variant("OSLO")}),
      1);
  for (const auto& [sql, parameters] : std::vector<std::pair<std::string, std::vector<Variant>>>{
           {"SELECT COUNT(*) FROM [Customers] WHERE [born] IS NULL OR [born] = ''", {}},
           {"SELECT COUNT(*) FROM [Customers] WHERE [vip] = ?", {Variant("")}}}) {
    try {
      connection_.Execute(sql, parameters);
      FAIL() << "a column that holds no text compared with text: " << sql;
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errc::CantConvertValue) << e.Description();
    }
  }
  EXPECT_EQ(
      Count(connection_, "SELECT COUNT(*) FROM [Customers] WHERE [born] = ?", {Variant(45000.5)}),
      1);
  auto rs = connection_.Execute("SELECT born, vip FROM Customers WHERE id = 1");
  EXPECT_EQ(rs->GetFields().Item(0).Value().Kind(), VariantKind::Date);
  EXPECT_EQ(rs->GetFields().Item(1).Value().Kind(), VariantKind::Boolean);
  try {
    connection_.Execute("SELECT TOP 1 * FROM [Orders]");
    FAIL() << "an unknown table";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errc::NoSuchTable);
    EXPECT_NE(e.Description().find("Orders"), std::string::npos);
  }
}

TEST_F(SqliteJetFile, TheFileIsNeverWritten) {
  const std::string before = ReadFile(path_);
  for (const char* sql :
       {"DELETE FROM Customers", "INSERT INTO Customers(name) VALUES ('x')", "CREATE TABLE t2(a)",
        "DROP TABLE Customers", "DROP VIEW msysobjects", "CREATE TEMP TABLE t3(a)",
        // Nor the connection, which the next connection to the file takes over.
        "PRAGMA query_only = 0", "BEGIN", "SAVEPOINT s", "ATTACH ':memory:' AS other"}) {
    EXPECT_THROW(connection_.Execute(sql), Error) << sql;
  }
  EXPECT_EQ(Count(connection_, "SELECT COUNT(*) FROM msysobjects"), 4);
  connection_.Close();
  EXPECT_EQ(ReadFile(path_), before);
}

// A connection takes over what the one before read of an unchanged file;
// a file that has changed since is read anew, also one in WAL mode whose
// log is folded in after each change, so that it is read as immutable.
TEST(SqliteJetFileReuse, AChangedFileIsReadAnew) {
  TempDir dir;
  for (const char* mode : {"DELETE", "WAL"}) {
    const auto path = dir / (std::string(mode) + ".db");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    const std::string fold = std::string(mode) == "WAL" ? "PRAGMA wal_checkpoint(TRUNCATE);" : "";
    const std::string setup = std::string("PRAGMA journal_mode=") + mode +
                              "; CREATE TABLE t(a); INSERT INTO t VALUES (1);" + fold;
    ASSERT_EQ(sqlite3_exec(writer, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    for (int rows = 1; rows <= 3; ++rows) {
      Connection connection;
      connection.Open(JetString(path));
      EXPECT_EQ(Count(connection, "SELECT COUNT(*) FROM t"), rows) << mode;
      EXPECT_EQ(Count(connection, "SELECT COUNT(*) FROM msysobjects WHERE name = 'u'"),
                rows > 2 ? 1 : 0)
          << mode;
      connection.Close();
      if (rows == 3) break;
      const std::string change = (rows == 1 ? "INSERT INTO t VALUES (2);"
                                            : "INSERT INTO t VALUES (3); CREATE TABLE u(b);") +
                                 fold;
      ASSERT_EQ(sqlite3_exec(writer, change.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
          << mode << ": " << sqlite3_errmsg(writer);
    }
    sqlite3_close(writer);
  }
}

TEST_F(SqliteJetFile, TablesSchemaRowsetListsTablesAndViews) {
  auto rs = connection_.OpenSchema(adSchemaTables);
  std::vector<std::string> names;
  for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
    names.push_back(rs->GetFields().Item("TABLE_TYPE").Value().ToText() + ":" +
                    rs->GetFields().Item("TABLE_NAME").Value().ToText());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"SYSTEM TABLE:MSysObjects", "TABLE:Customers",
                                      "TABLE:it's ]odd", "TABLE:typed", "VIEW:Big Spenders"}));
}

// Files that are no usable database fail at Open, naming the file.
TEST(SqliteJetFileOpen, UnusableFilesFailClearly) {
  TempDir dir;
  const std::string valid = "SQLite format 3";
  std::string damaged = ReadFile(CreateSqliteFile(dir / "ok.db", "CREATE TABLE t(a);"));
  for (size_t i = 100; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5);
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  const Case cases[] = {
      {dir / "missing.db", "No such file or directory"},
      {dir.Write("empty.db", ""), "not a database file"},
      {dir.Write("garbage.db", "this is plain text, not a database at all"), "not a database file"},
      {dir.Write("damaged.db", damaged), "malformed"},
      {dir.Path(), "it is a directory"},
  };
  for (const Case& c : cases) {
    Error error = OpenError(JetString(c.path));
    EXPECT_NE(error.Description().find(c.path.string()), std::string::npos) << error.Description();
    EXPECT_NE(error.Description().find(c.reason), std::string::npos) << error.Description();
    EXPECT_NE(error.Description().find("Microsoft.Jet.OLEDB.4.0"), std::string::npos);
  }
}

// Were these opened like files, a FIFO would block the open and a device
// would be read without end.
TEST(FileProviders, RefuseWhatIsNoRegularFileWithoutWaiting) {
  TempDir dir;
  const auto fifo = dir / "source.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
    for (const std::string& connection :
         {JetString(path), JetString(path) + ";Extended Properties=Excel 8.0",
          "Provider=SQLite;Data Source=" + path.string()}) {
      const std::string description = OpenError(connection).Description();
      EXPECT_NE(description.find("'" + path.string() +
                                 "' cannot be opened: it is not a regular "
                                 "file"),
                std::string::npos)
          << connection << ": " << description;
    }
  }
}

TEST(SqliteJetFileOpen, AFileLockedByAnotherProcessFailsClearly) {
  TempDir dir;
  const auto path =
      CreateSqliteFile(dir / "locked.db", "CREATE TABLE t(a); INSERT INTO t VALUES (1);");
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const int rc = sqlite3_exec(db,
                                "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "INSERT INTO t VALUES (2);",
                                nullptr, nullptr, nullptr);
    char byte = rc == SQLITE_OK ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    (void)!read(release[0], &byte, 1);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  Error error = OpenError(JetString(path));
  EXPECT_NE(error.Description().find("locked"), std::string::npos) << error.Description();
  EXPECT_NE(error.Description().find(path.string()), std::string::npos);
  (void)!write(release[1], "x", 1);
  int status = 0;
  waitpid(child, &status, 0);
}

TEST(SqliteJetFileOpen, AnExcelStringOrAnUnknownFileIsNotTakenForADatabase) {
  TempDir dir;
  const auto garbage = dir.Write("data.mdb", std::string(4096, 'x'));
  Error error = OpenError("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + garbage.string());
  EXPECT_NE(error.Description().find("not a database file"), std::string::npos);
  // Content, not the name, decides: an SQLite file named .mdb opens.
  const auto sqliteMdb = CreateSqliteFile(dir / "really-sqlite.mdb", "CREATE TABLE t(a);");
  Connection connection;
  connection.Open(JetString(sqliteMdb));
  EXPECT_EQ(Count(connection, "SELECT COUNT(*) FROM t"), 0);
}

class SqliteResultDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = CreateSqliteFile(dir_ / "result.db",
                             "CREATE TABLE Zelvik_ErrInfo(ErrID TEXT, Type VARCHAR(10), "
                             "TypeValue VARCHAR(50), TableName NVARCHAR(255), ColumnName TEXT, "
                             "ErrInfo TEXT, Seen DATETIME, Weight DECIMAL(9,3));");
  }
  TempDir dir_;
  std::filesystem::path path_;
};

TEST_F(SqliteResultDatabase, WritesAndReadsWithBoundParameters) {
  Connection connection;
  connection.Open("Provider=SQLite;Data Source=" + path_.string());
  EXPECT_EQ(connection.Description(), "Provider=SQLite;Data Source=" + path_.string());
  connection.Execute("DELETE FROM Zelvik_ErrInfo");
  const std::string insert =
      "INSERT INTO Zelvik_ErrInfo(ErrID, Type, TypeValue, TableName, ColumnName, ErrInfo) "
      "VALUES (?, ?, ?, ?, ?, ?)";
  connection.Execute(insert, {Variant(""), Variant("T"), Variant(""), Variant("it's"), Variant(""),
                              Variant("表 it's 不存在！")});
  connection.Execute(
      insert, {Variant(""), Variant("C"), Variant(""), Variant("t"), Variant("c"), Variant("x")});
  auto rs = connection.Execute("SELECT * FROM Zelvik_ErrInfo ORDER BY rowid");
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->GetFields().Item("ErrInfo").Value().ToText(), "表 it's 不存在！");
  EXPECT_EQ(rs->GetFields().Item("Type").Type(), adVarWChar);
  EXPECT_EQ(rs->GetFields().Item("Type").DefinedSize(), 10);
  EXPECT_EQ(rs->GetFields().Item("Seen").Type(), adDate);
  EXPECT_EQ(rs->GetFields().Item("Weight").Precision(), 9);
  auto count =
      connection.Execute("SELECT COUNT(*) AS n FROM Zelvik_ErrInfo WHERE Type = ?", {Variant("C")});
  EXPECT_EQ(count->GetFields().Item("N").Type(), adInteger);
  EXPECT_EQ(count->GetFields().Item(0).Value().ToInt32(), 1);
  connection.Close();
  EXPECT_THROW(connection.Close(), Error);
}

// Checks that write into one result database at the same time queue on its
// lock for the command time-out instead of failing after a moment.
TEST_F(SqliteResultDatabase, AnotherConnectionsLockIsWaitedFor) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    const int rc =
        sqlite3_exec(db, "BEGIN EXCLUSIVE; DELETE FROM Zelvik_ErrInfo;", nullptr, nullptr, nullptr);
    char byte = rc == SQLITE_OK ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    usleep(1500 * 1000);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  Connection connection;
  connection.Open("Provider=SQLite;Data Source=" + path_.string());
  connection.Execute("DELETE FROM Zelvik_ErrInfo");
  connection.Close();
  int status = 0;
  waitpid(child, &status, 0);
}

TEST_F(SqliteResultDatabase, AMissingDatabaseIsNotCreated) {
  const auto missing = dir_ / "missing.db";
  Error error = OpenError("Provider=SQLite;Data Source=" + missing.string());
  EXPECT_NE(error.Description().find(missing.string()), std::string::npos);
  EXPECT_NE(error.Description().find("No such file or directory"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));
  Error noSource = OpenError("Provider=SQLite");
  EXPECT_NE(noSource.Description().find("Data Source"), std::string::npos);
}

TEST_F(SqliteResultDatabase, ASecondOpenFailsAndDescriptionsHideThePassword) {
  Connection connection;
  connection.Open("Provider=SQLite;Data Source=" + path_.string() + ";Password=hunter2");
  EXPECT_EQ(connection.Description().find("hunter2"), std::string::npos);
  EXPECT_THROW(connection.Open("Provider=SQLite;Data Source=" + path_.string()), Error);
  EXPECT_TRUE(connection.IsOpen());

  Connection other;
  Error error = OpenError("Provider=SQLite;Data Source=" + (dir_ / "hunter2.db").string());
  // Even a path that happens to hold the password keeps it out.
  Connection third;
  try {
    third.Open("Provider=SQLite;Data Source=" + (dir_ / "hunter2.db").string(), "", "hunter2");
    FAIL() << "opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.Description().find("hunter2"), std::string::npos) << e.Description();
  }
  EXPECT_NE(error.Description().find("hunter2"), std::string::npos);  // no password given there
}

TEST_F(SqliteResultDatabase, StatementFailuresNameTheProviderAndReason) {
  Connection connection;
  connection.Open("Provider=SQLite;Data Source=" + path_.string());
  try {
    connection.Execute("INSERT INTO Missing VALUES (1)");
    FAIL() << "ran";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errc::NoSuchTable);
    EXPECT_NE(e.Description().find("SQLite"), std::string::npos);
    EXPECT_NE(e.Description().find("Missing"), std::string::npos);
  }
}

}  // namespace
}  // namespace zelvik::ado
