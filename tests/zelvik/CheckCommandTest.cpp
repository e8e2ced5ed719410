#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SqliteFile.h"

namespace zelvik::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const Json kRegionRecord = {{"Type", "C"},
                            {"TypeValue", ""},
                            {"TableName", "Orders"},
                            {"ColumnName", "Region"},
                            {"ErrInfo", "<S00099>Orders<00015>Region<00042>"}};

// The record without its detail, which the cases do not all know.
Json WithoutDetail(Json record) {
  record.erase("Detail");
  return record;
}

// A machine that `zelvik register` has set up, with a desktop database
// source and its configuration.
class CheckCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallEveryProvider();
    CreateSqliteFile(dir_ / "source.db", kSampleOrders);
    dir_.Write("system/ETLConfig.xml", kFaultySample);
  }

  std::string Result() const { return "Provider=SQLite;Data Source=" + ResultFile().string(); }
  fs::path ResultFile() const { return dir_ / "result.db"; }
  std::vector<std::string> Args(const std::string& format, const std::string& type = "1",
                                const std::string& result = {}) const {
    return {"check",
            "--result",
            result.empty() ? Result() : result,
            "--source",
            "S;Data Source=" + (dir_ / "source.db").string(),
            "--type",
            type,
            "--system-dir",
            (dir_ / "system").string(),
            "--format",
            format};
  }
  ToolRun Run(const std::vector<std::string>& args) const {
    return RunTool(environment_.CommandPrefix(), args, dir_);
  }
  std::vector<std::string> Stored() const {
    return SqliteRows(ResultFile(), "SELECT Type, TableName FROM Zelvik_ErrInfo");
  }

  RegisteredEnvironment environment_;
  TempDir dir_;
};

TEST_F(CheckCommandTest, MakesAMissingResultDatabaseAndPrintsTheStoredRowsWithTheirCauses) {
  ToolRun run = Run(Args("json"));
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(Stored(), (std::vector<std::string>{"C|Orders", "T|Gone", "T|Lost"}));
  const Json document = Json::parse(run.out);
  EXPECT_EQ(document["verdict"], false);
  ASSERT_EQ(document["errors"].size(), 3u) << run.out;
  EXPECT_EQ(WithoutDetail(document["errors"][0]), kRegionRecord);
  EXPECT_EQ(document["errors"][0]["Detail"].get<std::string>().rfind(
                "rows with a null or an empty text: 1,", 0),
            0u);
  EXPECT_EQ(document["errors"][2]["ErrInfo"], "<00010>Lost<00011>");
  EXPECT_EQ(document["errors"][2]["Detail"],
            "the source has 0 tables or queries named 'Lost', not one");
  EXPECT_EQ(document["result"], Result());
  EXPECT_EQ(document["summary"]["records"], Json::parse(R"({"C": 1, "T": 2})"));
  EXPECT_TRUE(run.err.empty()) << run.err;

  ToolRun text = Run(Args("text"));
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out.rfind("[C] Orders.Region: <S00099>Orders<00015>Region<00042>\n"
                           "    rows with a null",
                           0),
            0u)
      << text.out;
  EXPECT_NE(text.out.find("\nverdict: False\n"), std::string::npos);
}

struct StatusCase {
  const char* name;
  std::string config;
  std::string type;
  std::string resultScript;  // run in the result database first; empty: it is made
  int status;
  Json out;         // the verdict and the first record's attributes, or no record
  std::string err;  // a part of standard error; empty: nothing there
};

class CheckStatusTest : public CheckCommandTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(CheckStatusTest, ExitStatusTellsWhatKindOfAnswerItIs) {
  const StatusCase& c = GetParam();
  dir_.Write("system/ETLConfig.xml", c.config);
  if (!c.resultScript.empty()) CreateSqliteFile(ResultFile(), c.resultScript);
  ToolRun run = Run(Args("json", c.type));
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  const Json document = Json::parse(run.out);
  EXPECT_EQ(document["verdict"], c.out["verdict"]) << run.out;
  if (c.out.contains("first")) {
    ASSERT_FALSE(document["errors"].empty()) << run.out;
    for (const auto& [key, value] : c.out["first"].items()) {
      EXPECT_EQ(document["errors"][0][key], value) << key;
    }
  } else {
    EXPECT_EQ(document["errors"], Json::array()) << run.out;
  }
  if (c.err.empty()) {
    EXPECT_TRUE(run.err.empty()) << run.err;
  } else {
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, CheckStatusTest,
    testing::Values(
        StatusCase{"Matches", kMatchingSample, "1", "", 0, {{"verdict", true}}, ""},
        StatusCase{"ProviderMissing",
                   kMatchingSample,
                   "3",
                   "",
                   3,
                   {{"verdict", false}, {"first", {{"Type", "P"}, {"TypeValue", "3"}}}},
                   ""},
        StatusCase{"ConfigurationMissing",
                   "",
                   "1",
                   "",
                   3,
                   {{"verdict", false}, {"first", {{"Type", "S"}, {"TypeValue", "file"}}}},
                   ""},
        StatusCase{"ResultTableMissing",
                   kFaultySample,
                   "1",
                   "CREATE TABLE Other (x);",
                   3,
                   {{"verdict", false}, {"first", kRegionRecord}},
                   "the result write failed: the delete from Zelvik_ErrInfo failed: "},
        // The delete goes through, but another run's row stays beside a True verdict.
        StatusCase{"TrueBesideAnotherRunsRow",
                   kMatchingSample,
                   "1",
                   std::string(kSampleResultTable) +
                       "INSERT INTO Zelvik_ErrInfo VALUES ('T', '', 'Other', '', 'other');"
                       "CREATE TRIGGER Keep BEFORE DELETE ON Zelvik_ErrInfo BEGIN "
                       "SELECT RAISE(IGNORE); END;",
                   3,
                   {{"verdict", true}},
                   "the result table does not hold this run's records"},
        // Only the rows before the failing insert stay: not this run's records.
        StatusCase{"ThirdInsertFails",
                   kFaultySample,
                   "1",
                   std::string(kSampleResultTable) +
                       "CREATE TRIGGER Full BEFORE INSERT ON Zelvik_ErrInfo WHEN (SELECT COUNT(*) "
                       "FROM Zelvik_ErrInfo) >= 2 BEGIN SELECT RAISE(ABORT, 'table full'); END;",
                   3,
                   {{"verdict", false}, {"first", kRegionRecord}},
                   "the result write failed: the insert of row 3 of 3 (T Lost) failed: "}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

TEST_F(CheckCommandTest, FailedWriteIsSaidAlsoWhenThePreviousRunLeftTheSameRows) {
  ASSERT_EQ(Run(Args("json")).status, 1);
  CreateSqliteFile(ResultFile(),
                   "CREATE TRIGGER ReadOnly BEFORE DELETE ON Zelvik_ErrInfo BEGIN "
                   "SELECT RAISE(ABORT, 'read-only table'); END;");
  ToolRun run = Run(Args("json"));
  EXPECT_EQ(run.status, 3) << run.out << run.err;
  EXPECT_NE(run.err.find("the result write failed: the delete from Zelvik_ErrInfo failed: "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("read-only table"), std::string::npos) << run.err;
  EXPECT_EQ(Stored(), (std::vector<std::string>{"C|Orders", "T|Gone", "T|Lost"}));
}

TEST_F(CheckCommandTest, ResultDatabaseThatNeverOpensIsNamedWithTheReasonFirst) {
  fs::create_directories(dir_ / "a-folder");
  dir_.Write("notes.db", "not a database\n");
  const std::string secret = "Zq7-secret";
  struct Case {
    std::string result;  // without the password, which each case adds
    std::string reason;  // a part of the first line
    int32_t number;
  };
  const Case cases[] = {
      {"Provider=SQLite;Data Source=" + (dir_ / "a-folder").string(), "it is a directory",
       static_cast<int32_t>(0x800A0E78)},
      {"Provider=SQLite;Data Source=" + (dir_ / "notes.db").string(),
       "it is not an SQLite database", static_cast<int32_t>(0x800A0E78)},
      {"Provider=SQLite;Data Source=" + (dir_ / "no-folder/result.db").string(),
       "No such file or directory", static_cast<int32_t>(0x80004005)},
      {"Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=none;Uid=u",
       "127.0.0.1", static_cast<int32_t>(0x800A0E78)},
  };
  for (const Case& c : cases) {
    ToolRun run = Run(Args("json", "1", c.result + ";Pwd=" + secret));
    EXPECT_EQ(run.status, 2) << run.err;
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_EQ(first.rfind("zelvik check: cannot ", 0), 0u) << run.err;
    EXPECT_NE(first.find("result database "), std::string::npos) << first;
    EXPECT_NE(first.find(c.reason), std::string::npos) << first;
    const Json document = Json::parse(run.out);
    EXPECT_TRUE(document["verdict"].is_null());
    EXPECT_EQ(document["error"]["number"], c.number) << run.out;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(c.number));
    EXPECT_EQ(document["error"]["hex"], hex);
    if (c.number == static_cast<int32_t>(0x800A0E78)) {
      // The library's own error stays as the check run gives it.
      EXPECT_EQ(document["error"]["description"], "The connection is not open");
      EXPECT_NE(document["error"]["detail"].get<std::string>().find(c.reason), std::string::npos);
      EXPECT_NE(run.err.find("Pwd=***"), std::string::npos) << run.err;
    }
    EXPECT_EQ((run.out + run.err).find(secret), std::string::npos);
  }
}

TEST_F(CheckCommandTest, MissingResultDatabaseIsMadeWholeAndNeverThroughALink) {
  // Dangling: the file would appear where someone else chose.
  fs::create_symlink(dir_ / "elsewhere.db", ResultFile());
  ToolRun dangling = Run(Args("json"));
  EXPECT_EQ(dangling.status, 2) << dangling.err;
  EXPECT_NE(dangling.err.find("link to a file that does not exist"), std::string::npos)
      << dangling.err;
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere.db"));

  // A link to a database that is there is used as it stands.
  CreateSqliteFile(dir_ / "elsewhere.db", kSampleResultTable);
  EXPECT_EQ(Run(Args("json")).status, 1);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"C|Orders", "T|Gone", "T|Lost"}));
  fs::remove(ResultFile());

  // A disk that takes no byte: no empty file stays to fail every later run.
  ToolRun full = RunTool("ulimit -f 0; " + environment_.CommandPrefix(), Args("json"), dir_);
  EXPECT_EQ(full.status, 2) << full.out;
  EXPECT_NE(Json::parse(full.out)["error"]["description"].get<std::string>().find(
                "cannot create the result database"),
            std::string::npos)
      << full.out;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_.Path())) {
    if (entry.path().extension() != ".txt") left.push_back(entry.path().filename().string());
  }
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{"elsewhere.db", "source.db", "system"}));
  EXPECT_EQ(Run(Args("json")).status, 1);
}

// A result database at the file size limit: the write fails as any failed
// write does, instead of the command being killed half way through it.
TEST_F(CheckCommandTest, ResultDatabaseAtTheFileSizeLimitFailsTheWrite) {
  ASSERT_EQ(Run(Args("text")).status, 1);
  std::string facts;
  for (int i = 0; i < 400; ++i) {
    facts += "<fact OuterSourcetable=\"Missing" + std::to_string(i) + "\"/>";
  }
  dir_.Write("system/ETLConfig.xml", "<ETL>" + facts + "</ETL>");
  // The shell counts the limit in 512-byte blocks: the file may not grow.
  const auto blocks = std::to_string(fs::file_size(ResultFile()) / 512);
  ToolRun run =
      RunTool("ulimit -f " + blocks + "; " + environment_.CommandPrefix(), Args("json"), dir_);
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(Json::parse(run.out)["verdict"], false);
  EXPECT_NE(run.err.find("the result write failed: "), std::string::npos) << run.err;
}

TEST_F(CheckCommandTest, JsonIsValidUtf8WhateverBytesAFileNameHolds) {
  const std::string latin1Name = "caf\xE9.db";
  ToolRun run = Run({"check", "--result", Result(), "--source",
                     "S;Data Source=" + (dir_ / latin1Name).string(), "--type", "1", "--system-dir",
                     (dir_ / "system").string(), "--format", "json"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(run.out.find('\xE9'), std::string::npos);
  EXPECT_NE(run.out.find("caf\xEF\xBF\xBD.db"), std::string::npos) << run.out;
}

TEST_F(CheckCommandTest, ShowRunsTheWindowsAndReturnsOnceTheyAreClosed) {
  std::vector<std::string> args = Args("text");
  args.push_back("--show");
  ToolRun run = Run(args);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("[T] Lost: <00010>Lost<00011>\n"), std::string::npos) << run.out;
}

TEST_F(CheckCommandTest, BadUsageExits64AndJsonStillGetsADocument) {
  dir_.Write("nul.txt", std::string("S;Data Source=/x.db\0;Password=hidden\n", 36));
  const std::vector<std::string> bad[] = {
      {"check", "--source", "S;a=b", "--type", "1"},
      {"check", "--result", "x", "--source", "S;a=b"},
      {"check", "--result", "x", "--source", "S;a=b", "--type", "one"},
      {"check", "--result", "x", "--source", "S;a=b", "--type", "1", "--format", "xml"},
      {"check", "--result", "x", "--source", "S;a=b", "--type", "1", "--lang"},
      {"check", "--result", "x", "--source", "S;a=b", "--type", "1", "--type", "2"},
      {"check", "--result", "x", "--source-file", (dir_ / "nul.txt").string(), "--type", "1"},
  };
  for (const auto& args : bad) {
    ToolRun run = Run(args);
    EXPECT_EQ(run.status, 64) << args.back();
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("usage: zelvik check"), std::string::npos) << run.err;
    std::vector<std::string> json = args;
    json.insert(json.end(), {"--format", "Json"});
    ToolRun document = Run(json);
    EXPECT_EQ(document.status, 64);
    const Json parsed = Json::parse(document.out);
    EXPECT_TRUE(parsed["verdict"].is_null());
    EXPECT_EQ(parsed["error"]["hex"], "0x80070057");
    EXPECT_NE(document.err.find(
                  "zelvik check: " + parsed["error"]["description"].get<std::string>() + "\n"),
              std::string::npos)
        << document.err;
  }
  EXPECT_NE(Run(bad[5]).err.find("--type is given twice"), std::string::npos);
  EXPECT_NE(Run(bad[6]).err.find("NUL"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  // The format's name in any letter case.
  EXPECT_EQ(Json::parse(Run(Args("JSON")).out)["verdict"], false);
}

TEST_F(CheckCommandTest, RecordsNotStoredArePrintedInEveryFormatWithTheReason) {
  CreateSqliteFile(ResultFile(),
                   std::string(kSampleResultTable) +
                       "INSERT INTO Zelvik_ErrInfo VALUES ('T', '', 'Other', '', 'other');"
                       "CREATE TRIGGER ReadOnly BEFORE DELETE ON Zelvik_ErrInfo BEGIN "
                       "SELECT RAISE(ABORT, 'read-only table'); END;");
  const std::string reason = "the result write failed: the delete from Zelvik_ErrInfo failed: ";
  ToolRun json = Run(Args("json"));
  EXPECT_EQ(json.status, 3) << json.err;
  const Json document = Json::parse(json.out);
  ASSERT_EQ(document["errors"].size(), 3u) << json.out;
  EXPECT_EQ(WithoutDetail(document["errors"][0]), kRegionRecord);
  EXPECT_NE(document["errors"][2]["Detail"], "");
  EXPECT_EQ(document["notStored"].get<std::string>().rfind(reason, 0), 0u) << json.out;
  ASSERT_EQ(document["rowsReadBack"].size(), 1u) << json.out;
  EXPECT_EQ(document["rowsReadBack"][0]["TableName"], "Other");

  ToolRun text = Run(Args("text"));
  EXPECT_EQ(text.status, 3);
  EXPECT_NE(text.out.find("[T] Lost: <00010>Lost<00011>\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\nnot stored: " + reason), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("rows read back from Zelvik_ErrInfo instead:\n[T] Other: other\n"),
            std::string::npos)
      << text.out;

  ToolRun junit = Run(Args("junit"));
  EXPECT_EQ(junit.status, 3);
  EXPECT_NE(junit.out.find("name=\"(result table)\">\n      <error type=\"not stored\" message=\"" +
                           reason),
            std::string::npos)
      << junit.out;
  EXPECT_NE(junit.out.find("[T] Other: other"), std::string::npos) << junit.out;

  // Without the table nothing is read back, and nothing more is said of it.
  fs::remove(ResultFile());
  CreateSqliteFile(ResultFile(), "CREATE TABLE Other (x);");
  const Json missing = Json::parse(Run(Args("json")).out);
  EXPECT_EQ(missing["errors"].size(), 3u);
  EXPECT_TRUE(missing.contains("notStored"));
  EXPECT_FALSE(missing.contains("rowsReadBack"));
}

TEST_F(CheckCommandTest, TextShowsControlCharactersOfTheSourcesNamesEscaped) {
  fs::remove(dir_ / "source.db");
  CreateSqliteFile(dir_ / "source.db",
                   "CREATE TABLE Orders (Id INTEGER, \"R\x1b]0;x\x07\xc2\x9b"
                   "2J\" TEXT);");
  // What XML lets a configured name hold: a carriage return, DEL, a C1 control.
  dir_.Write("system/ETLConfig.xml",
             "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Region\" "
             "sourcetype=\"CHAR\" isnull=\"1\" length=\"15\"/></fact>"
             "<fact OuterSourcetable=\"Go&#13;ne\x7f&#x9b;\"/></ETL>");
  std::vector<std::string> verbose = Args("text");
  verbose.push_back("--verbose");
  for (const auto& args : {Args("text"), verbose}) {
    ToolRun run = Run(args);
    EXPECT_EQ(run.status, 1) << run.err;
    for (const std::string& shown : {run.out, run.err}) {
      for (const std::string control : {"\x1b", "\x07", "\r", "\x7f", "\xc2\x9b"}) {
        EXPECT_EQ(shown.find(control), std::string::npos) << shown;
      }
    }
    EXPECT_NE(run.out.find("R\\u001b]0;x\\u0007\\u009b2J"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Go\\rne\\u007f\\u009b"), std::string::npos) << run.out;
  }
  ToolRun run = Run(verbose);
  EXPECT_NE(run.err.find("checking Go\\rne\\u007f\\u009b (2 of 2)"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zelvik::test
