#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "entry/CheckRunHarness.h"
#include "entry/ZelvikDll.h"
#include "support/ErrorOf.h"
#include "support/PostgresDatabase.h"
#include "support/RunTool.h"

namespace zelvik::entry {
namespace {

// Names unquoted, so that they fold to lower case as the statements' do.
constexpr const char* kPostgresTable =
    "CREATE TABLE Zelvik_ErrInfo (Type varchar(10), TypeValue varchar(10), TableName text, "
    "ColumnName text, ErrInfo text);";
// Orders exists in the harness's source, but its one Region is null while the field says
// isnull="0", which gives a column record. The other two tables are not in the source and give
// table records; the apostrophe and the Chinese character test that texts reach the table
// unchanged.
const std::string kFacts =
    "<fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Region\" "
    "sourcetype=\"CHAR\" isnull=\"0\" length=\"15\"/></fact><fact OuterSourcetable=\"Gh'ost 表\"/>"
    "<fact OuterSourcetable=\"Lost\"/>";
// One row for each fact, in the order of the facts. The tests below rely on that order when they
// expect the first two rows or look at the last one.
const std::vector<std::string> kRows = {"C||Orders|Region|<S00099>Orders<00015>Region<00042>",
                                        "T||Gh'ost 表||<00010>Gh'ost 表<00011>",
                                        "T||Lost||<00010>Lost<00011>"};

class PostgresResultTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own.
    if (const std::string why = test::PostgresUnavailable(); !why.empty()) GTEST_SKIP() << why;
    harness_.InstallProviders({"1"});
    harness_.WriteConfig(kFacts);
  }

  static std::vector<std::string> Rows(const test::PostgresDatabase& database) {
    std::vector<std::string> rows;
    for (const auto& row : database.Query(
             "SELECT Type, TypeValue, TableName, ColumnName, ErrInfo FROM Zelvik_ErrInfo")) {
      std::string text;
      // A null is written out as "NULL", so that it cannot pass for an empty text in the
      // comparison.
      for (size_t i = 0; i < row.size(); ++i) text += (i > 0 ? "|" : "") + row[i].value_or("NULL");
      rows.push_back(text);
    }
    return rows;
  }

  test::CheckRunHarness harness_;
};

TEST_F(PostgresResultTest, SameCheckStoresTheSameRowsIntoSqliteAndPostgres) {
  // The old row must be gone afterwards: a run replaces the table's contents instead of adding to
  // them.
  test::PostgresDatabase database(std::string(kPostgresTable) +
                                  "INSERT INTO Zelvik_ErrInfo VALUES ('T', '', 'Old', '', 'old');");
  auto object = MakeRef<ZelvikDll>();
  // The result is false because the check found problems, although the rows are stored.
  EXPECT_FALSE(object->ZelvikNoShow(harness_.ResultConn(), harness_.SourceConn(), 1, ""));
  EXPECT_FALSE(object->ZelvikNoShow(database.ConnectionString(), harness_.SourceConn(), 1, ""));
  EXPECT_EQ(harness_.StoredRows(), kRows);
  EXPECT_EQ(Rows(database), kRows);
}

TEST_F(PostgresResultTest, FailingThirdInsertKeepsTwoRowsAndGivesFalse) {
  // The trigger counts the rows before each insert: 0 and 1 let the first two in, and 2 makes the
  // third fail. The two rows that remain show that the inserts are not undone together.
  test::PostgresDatabase database(
      std::string(kPostgresTable) +
      "CREATE FUNCTION refuse_third() RETURNS trigger AS $$ BEGIN"
      " IF (SELECT count(*) FROM Zelvik_ErrInfo) >= 2 THEN RAISE EXCEPTION 'table full'; END IF;"
      " RETURN NEW; END $$ LANGUAGE plpgsql;"
      "CREATE TRIGGER full_after_two BEFORE INSERT ON Zelvik_ErrInfo"
      " FOR EACH ROW EXECUTE FUNCTION refuse_third();");
  auto object = MakeRef<ZelvikDll>();
  EXPECT_FALSE(object->ZelvikNoShow(database.ConnectionString(), harness_.SourceConn(), 1, ""));
  EXPECT_EQ(Rows(database), (std::vector<std::string>{kRows[0], kRows[1]}));
  EXPECT_NE(object->ResultWriteFailure().find("table full"), std::string::npos)
      << object->ResultWriteFailure();
  EXPECT_EQ(object->ResultWriteFailure().find(database.Password()), std::string::npos);
}

TEST_F(PostgresResultTest, TooNarrowColumnFailsTheFirstInsert) {
  // The first ErrInfo has 34 characters and does not fit into 20. The third, "<00010>Lost<00011>",
  // has 18 and would fit, so the empty table also shows that the run does not go on after a failed
  // insert.
  test::PostgresDatabase database(
      "CREATE TABLE Zelvik_ErrInfo (Type varchar(10), TypeValue varchar(10), TableName text, "
      "ColumnName text, ErrInfo varchar(20));"
      "INSERT INTO Zelvik_ErrInfo VALUES ('T', '', 'Old', '', 'old');");
  auto object = MakeRef<ZelvikDll>();
  EXPECT_FALSE(object->ZelvikNoShow(database.ConnectionString(), harness_.SourceConn(), 1, ""));
  EXPECT_TRUE(Rows(database).empty()) << "the delete stands, no row went in";
}

TEST_F(PostgresResultTest, RefusedLoginEndsWithAnErrorWithoutThePassword) {
  test::PostgresDatabase database(kPostgresTable);
  database.Execute("INSERT INTO Zelvik_ErrInfo VALUES ('T', '', 'Old', '', 'old');");
  std::string rConn = database.ConnectionString();
  const std::string wrong = "Wr0ng-Secret-7x";
  rConn.replace(rConn.find(database.Password()), database.Password().size(), wrong);
  auto object = MakeRef<ZelvikDll>();
  const Error error =
      test::ErrorOf([&] { object->ZelvikNoShow(rConn, harness_.SourceConn(), 1, ""); });
  // A connection that cannot be opened raises an error, unlike a failed insert, which gives false.
  // The old row is still there because no statement reached the table.
  EXPECT_EQ(error.Number(), errc::ObjectClosed);
  EXPECT_EQ(object->ResultWriteFailure().find(wrong), std::string::npos)
      << object->ResultWriteFailure();
  EXPECT_EQ(Rows(database), std::vector<std::string>{"T||Old||old"});
}

TEST_F(PostgresResultTest, CheckCommandReadsThePostgresRowsBackWithTheirCauses) {
  test::PostgresDatabase database(kPostgresTable);
  test::ToolRun run = test::RunTool(
      harness_.Environment().CommandPrefix(),
      {"check", "--result", database.ConnectionString(), "--source", harness_.SourceConn(),
       "--type", "1", "--system-dir", (harness_.Dir() / "system").string(), "--format", "json"},
      harness_.Dir());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  const nlohmann::json errors = nlohmann::json::parse(run.out)["errors"];
  ASSERT_FALSE(errors.empty()) << run.out;
  // The last entry belongs to the last fact, the missing table Lost.
  EXPECT_EQ(errors.back()["ErrInfo"], "<00010>Lost<00011>");
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins. The table has no column for this cause; the tool supplies it beside the stored fields.
  EXPECT_EQ(errors.back()["Detail"].get<std::string>().rfind("the source has 0 ", 0), 0u)
      << run.out;
  EXPECT_EQ((run.out + run.err).find(database.Password()), std::string::npos);
  EXPECT_EQ(Rows(database), kRows);
}

// The server ends the session at the second insert, as when it stops mid-write.
TEST_F(PostgresResultTest, CheckCommandSaysWhichWriteFailedBeforeWhatItReadBack) {
  test::PostgresDatabase database(
      std::string(kPostgresTable) +
      "CREATE FUNCTION drop_at_second() RETURNS trigger AS $$ BEGIN"
      " IF (SELECT count(*) FROM Zelvik_ErrInfo) >= 1 THEN PERFORM pg_terminate_backend("
      "pg_backend_pid()); END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
      "CREATE TRIGGER drop_at_second BEFORE INSERT ON Zelvik_ErrInfo"
      " FOR EACH ROW EXECUTE FUNCTION drop_at_second();");
  const auto check = [&](const std::string& result) {
    return test::RunTool(
        harness_.Environment().CommandPrefix(),
        {"check", "--result", result, "--source", harness_.SourceConn(), "--type", "1",
         "--system-dir", (harness_.Dir() / "system").string(), "--format", "json"},
        harness_.Dir());
  };
  const test::ToolRun run = check(database.ConnectionString());
  EXPECT_EQ(run.status, 3) << run.out << run.err;
  EXPECT_EQ(run.err.rfind("zelvik check: the result write failed: the insert of row 2 of 3 "
                          "(T Gh'ost 表) failed: ",
                          0),
            0u)
      << run.err;
  const nlohmann::json document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["errors"].size(), 3u) << "the run's own records";
  EXPECT_EQ(document["rowsReadBack"].size(), 1u) << run.out;
  EXPECT_EQ(Rows(database), std::vector<std::string>{kRows[0]});

  // A refused login: the database, masked, and the server's reason first.
  std::string refused = database.ConnectionString();
  refused.replace(refused.find(database.Password()), database.Password().size(), "Wr0ng-7x");
  const test::ToolRun login = check(refused);
  EXPECT_EQ(login.status, 2) << login.err;
  const std::string first = login.err.substr(0, login.err.find('\n'));
  EXPECT_EQ(first.rfind("zelvik check: cannot store into the result database Provider=MSDASQL;", 0),
            0u)
      << login.err;
  EXPECT_NE(first.find("Pwd=***"), std::string::npos) << first;
  EXPECT_NE(first.find("password authentication failed"), std::string::npos) << first;
  EXPECT_EQ((login.out + login.err).find("Wr0ng-7x"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(login.out)["error"]["hex"], "0x800A0E78");
}

}  // namespace
}  // namespace zelvik::entry
