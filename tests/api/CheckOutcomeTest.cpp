#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/PostgresDatabase.h"
#include "support/RegisteredEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "zelvik/zelvik.h"

namespace zelvik {
namespace {

namespace fs = std::filesystem;

ErrorRecord Record(const std::string& type, const std::string& table,
                   const std::string& detail = "") {
  return {"", type, "", table, type == "C" ? "Region" : "", "text of " + table, detail};
}

struct JudgeCase {
  const char* name;
  bool verdict;
  std::vector<ErrorRecord> records;
  std::string writeFailure;
  StoredRows readBack;
  CheckStatus status;
  std::string notStored;  // a part of the reason; empty: stored
};

class JudgeCheckOutcomeTest : public testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeCheckOutcomeTest, VerdictStandsOnlyOnTheRunsOwnRowsReadBack) {
  const JudgeCase& c = GetParam();
  const CheckOutcome outcome = JudgeCheckOutcome(c.verdict, c.records, c.writeFailure, c.readBack);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.verdict, c.verdict);
  EXPECT_EQ(outcome.records.size(), c.records.size());
  if (c.notStored.empty()) {
    EXPECT_TRUE(outcome.Stored()) << outcome.notStored;
  } else {
    EXPECT_NE(outcome.notStored.find(c.notStored), std::string::npos) << outcome.notStored;
  }
}

const StoredRows kNoRows{};
const StoredRows kOtherRunsRow{{Record("T", "Other")}, ""};

INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeCheckOutcomeTest,
    testing::Values(
        JudgeCase{"TrueOnAnEmptyTable", true, {}, "", kNoRows, CheckStatus::Matches, ""},
        JudgeCase{"TrueBesideAnotherRunsRow",
                  true,
                  {},
                  "",
                  kOtherRunsRow,
                  CheckStatus::Incomplete,
                  "does not hold this run's records"},
        JudgeCase{"TrueNotReadBack",
                  true,
                  {},
                  "",
                  {{}, "no select right"},
                  CheckStatus::Incomplete,
                  "cannot read the stored records back: no select"},
        JudgeCase{"TrueWithRecords",
                  true,
                  {Record("T", "A")},
                  "",
                  {{Record("T", "A")}, ""},
                  CheckStatus::Incomplete,
                  ""},
        JudgeCase{"DiffersInAnotherOrder",
                  false,
                  {Record("C", "A"), Record("T", "B")},
                  "",
                  {{Record("T", "B"), Record("C", "A")}, ""},
                  CheckStatus::Differs,
                  ""},
        // A read-only table that still holds the previous identical run's rows.
        JudgeCase{"WriteFailedBesideEqualRows",
                  false,
                  {Record("T", "A")},
                  "the delete failed",
                  {{Record("T", "A")}, ""},
                  CheckStatus::Incomplete,
                  "the result write failed: the delete failed"},
        JudgeCase{"WriteFailureBeforeReadFailure",
                  false,
                  {Record("T", "A")},
                  "insert of row 1",
                  {{}, "server gone"},
                  CheckStatus::Incomplete,
                  "write failed: insert of row 1"},
        JudgeCase{"SettingProblemStored",
                  false,
                  {Record("S", "")},
                  "",
                  {{Record("S", "")}, ""},
                  CheckStatus::Incomplete,
                  ""},
        JudgeCase{"FalseWithoutRecords", false, {}, "", kNoRows, CheckStatus::Incomplete, ""},
        JudgeCase{"RowTwiceRecordOnce",
                  false,
                  {Record("T", "A"), Record("T", "B")},
                  "",
                  {{Record("T", "A"), Record("T", "A")}, ""},
                  CheckStatus::Incomplete,
                  "does not hold"},
        JudgeCase{"FieldsRunTogetherAreNoMatch",
                  false,
                  {{"", "T", "", "ab", "", "c", ""}},
                  "",
                  {{{"", "T", "", "a", "", "bc", ""}}, ""},
                  CheckStatus::Incomplete,
                  "does not hold"}),
    [](const testing::TestParamInfo<JudgeCase>& info) { return info.param.name; });

TEST(JudgeCheckOutcomeLargeTest, PairsManyShuffledRowsWithTheirDetailsAlsoWhenRecordsRepeat) {
  std::vector<ErrorRecord> records;
  std::multimap<std::string, std::string> detailsByTable;
  for (int i = 0; i < 100000; ++i) {
    // Records 10n and 10n+1 are equal but for their details.
    const std::string table = "Table" + std::to_string(i % 10 == 1 ? i - 1 : i);
    records.push_back(Record("T", table, "detail " + std::to_string(i)));
    detailsByTable.emplace(table, records.back().detail);
  }
  StoredRows readBack;
  for (ErrorRecord record : records) {
    record.detail.clear();
    readBack.rows.push_back(std::move(record));
  }
  std::shuffle(readBack.rows.begin(), readBack.rows.end(), std::mt19937(7));
  const CheckOutcome outcome = JudgeCheckOutcome(false, records, "", readBack);
  ASSERT_EQ(outcome.status, CheckStatus::Differs) << outcome.notStored;
  for (const ErrorRecord& row : outcome.readBack.rows) {
    auto [first, last] = detailsByTable.equal_range(row.tableName);
    auto found =
        std::find_if(first, last, [&](const auto& entry) { return entry.second == row.detail; });
    ASSERT_NE(found, last) << row.tableName << " got " << row.detail;
    detailsByTable.erase(found);
  }
  EXPECT_TRUE(detailsByTable.empty());
}

constexpr const char* kResultTable =
    "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, ColumnName TEXT, "
    "ErrInfo TEXT);";
constexpr const char* kMatches = "<ETL><fact OuterSourcetable=\"Orders\"/></ETL>";
constexpr const char* kLost = "<ETL><fact OuterSourcetable=\"Lost\"/></ETL>";

// A host's machine: the components registered, a desktop database source
// and its configuration, and result databases the cases make.
class ReadBackCheckTest : public testing::Test {
 protected:
  ReadBackCheckTest() : systemDirectory_(Setting::SystemDirectory, (dir_ / "system").string()) {
    fs::create_directories(environment_.RegistryDirectory() /
                           "HKEY_LOCAL_MACHINE/software/microsoft/office/9.0/Access");
    test::CreateSqliteFile(dir_ / "source.db", "CREATE TABLE Orders (Id INTEGER);");
  }

  CheckOutcome Check(const std::string& configuration, const std::string& rConn) {
    dir_.Write("system/ETLConfig.xml", configuration);
    ZelvikDll check;
    const bool verdict =
        check.ZelvikNoShow(rConn, "S;Data Source=" + (dir_ / "source.db").string(), 1, "");
    return ReadBackCheck(check, verdict, rConn);
  }
  std::string Result(const std::string& script) const {
    test::CreateSqliteFile(dir_ / "result.db", script);
    return "Provider=SQLite;Data Source=" + (dir_ / "result.db").string();
  }

  test::RegisteredEnvironment environment_;
  test::TempDir dir_;
  test::ScopedSetting systemDirectory_;
};

TEST_F(ReadBackCheckTest, TrueAndDiffersStandOnTheRowsReadBack) {
  const CheckOutcome matches = Check(kMatches, Result(kResultTable));
  EXPECT_EQ(matches.status, CheckStatus::Matches) << matches.notStored;
  EXPECT_TRUE(matches.readBack.rows.empty());

  const CheckOutcome differs = Check(kLost, Result(""));
  EXPECT_EQ(differs.status, CheckStatus::Differs) << differs.notStored;
  ASSERT_EQ(differs.readBack.rows.size(), 1u);
  EXPECT_EQ(differs.readBack.rows[0].tableName, "Lost");
  EXPECT_EQ(differs.readBack.rows[0].detail, differs.records[0].detail);
  EXPECT_NE(differs.readBack.rows[0].detail, "");
}

TEST_F(ReadBackCheckTest, TrueBesideRowsThatAreNotItsOwnIsIncomplete) {
  // The delete goes through without removing the row another run left.
  const CheckOutcome outcome =
      Check(kMatches, Result(std::string(kResultTable) +
                             "INSERT INTO Zelvik_ErrInfo VALUES ('T', '', 'Other', '', 'other');"
                             "CREATE TRIGGER Keep BEFORE DELETE ON Zelvik_ErrInfo BEGIN "
                             "SELECT RAISE(IGNORE); END;"));
  EXPECT_TRUE(outcome.verdict);
  EXPECT_EQ(outcome.status, CheckStatus::Incomplete);
  EXPECT_NE(outcome.notStored.find("does not hold this run's records"), std::string::npos)
      << outcome.notStored;
  ASSERT_EQ(outcome.readBack.rows.size(), 1u);
  EXPECT_EQ(outcome.readBack.rows[0].tableName, "Other");
}

TEST_F(ReadBackCheckTest, FailedWriteDecidesEvenWhenThePreviousRunLeftTheSameRows) {
  const std::string rConn = Result(kResultTable);
  ASSERT_EQ(Check(kLost, rConn).status, CheckStatus::Differs);
  test::CreateSqliteFile(dir_ / "result.db",
                         "CREATE TRIGGER ReadOnly BEFORE DELETE ON Zelvik_ErrInfo BEGIN "
                         "SELECT RAISE(ABORT, 'read-only table'); END;");
  const CheckOutcome outcome = Check(kLost, rConn);
  EXPECT_EQ(outcome.status, CheckStatus::Incomplete);
  EXPECT_NE(outcome.writeFailure.find("read-only table"), std::string::npos)
      << outcome.writeFailure;
  EXPECT_EQ(outcome.notStored.rfind("the result write failed: ", 0), 0u) << outcome.notStored;
  EXPECT_EQ(outcome.readBack.rows.size(), 1u) << "the old row is read back all the same";
}

TEST_F(ReadBackCheckTest, LoginThatMayWriteButNotReadIsIncomplete) {
  if (const std::string why = test::PostgresUnavailable(); !why.empty()) GTEST_SKIP() << why;
  test::PostgresDatabase database(
      "CREATE TABLE Zelvik_ErrInfo (Type text, TypeValue text, TableName text, ColumnName text, "
      "ErrInfo text);");
  const std::string writer = database.Name() + "_writer";
  const std::string password = "Wr1ter-only";
  database.Execute("CREATE ROLE " + writer + " LOGIN PASSWORD '" + password +
                   "'; GRANT INSERT, DELETE ON Zelvik_ErrInfo TO " + writer + ";");
  std::string rConn = database.ConnectionString();
  rConn = rConn.substr(0, rConn.find(";Uid=")) + ";Uid=" + writer + ";Pwd=" + password;
  const CheckOutcome outcome = Check(kMatches, rConn);
  database.Execute("DROP OWNED BY " + writer + "; DROP ROLE " + writer + ";");
  EXPECT_TRUE(outcome.verdict) << outcome.writeFailure;
  EXPECT_EQ(outcome.writeFailure, "");
  EXPECT_EQ(outcome.status, CheckStatus::Incomplete);
  EXPECT_EQ(outcome.notStored.rfind("cannot read the stored records back: ", 0), 0u)
      << outcome.notStored;
  EXPECT_EQ(outcome.notStored.find(password), std::string::npos);
}

}  // namespace
}  // namespace zelvik
