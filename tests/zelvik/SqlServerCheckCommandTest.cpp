#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SilentPeer.h"
#include "support/SqlServerDatabase.h"
#include "support/SqliteFile.h"

namespace zelvik::test {
namespace {

using Json = nlohmann::json;

// A type "0" source with a problem of each kind that a check finds, and a
// host's result table on the same server.
constexpr const char* kServerFixture =
    "CREATE SCHEMA sales\nGO\n"
    "CREATE TABLE dbo.Customers (Id int NOT NULL, Name nvarchar(40) NULL, Region nvarchar(20) "
    "NULL);\n"
    "INSERT INTO Customers VALUES (1, N'王小明', N'');\n"
    "CREATE TABLE sales.Orders (Id int);\n"
    "CREATE TABLE dbo.Orders_old (Id int);\n"
    "CREATE TABLE dbo.Zelvik_ErrInfo (ID int IDENTITY(1,1) PRIMARY KEY, Type nvarchar(10),\n"
    "    TypeValue nvarchar(10), TableName nvarchar(255), ColumnName nvarchar(255),\n"
    "    ErrInfo nvarchar(4000), Stored datetime DEFAULT GETDATE());\n"
    "INSERT INTO Zelvik_ErrInfo (Type, ErrInfo) VALUES (N'T', N'an earlier run');\n";
constexpr const char* kFaulty =
    "<ETL><fact OuterSourcetable=\"Customers\"><field caltype=\"\" outersource=\"name\" "
    "sourcetype=\"CHAR\" isnull=\"0\" length=\"40\"/><field caltype=\"\" outersource=\"Region\" "
    "sourcetype=\"CHAR\" isnull=\"0\" length=\"20\"/></fact><fact OuterSourcetable=\"Orders\"/>"
    "</ETL>";
constexpr const char* kMatching =
    "<ETL><fact OuterSourcetable=\"Customers\"><field caltype=\"\" outersource=\"Id\" "
    "sourcetype=\"INT\" isnull=\"0\" length=\"\"/></fact></ETL>";

// A machine that `zelvik register` has set up, with a configuration.
class SqlServerCheckCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallEveryProvider();
    dir_.Write("system/ETLConfig.xml", kFaulty);
  }

  ToolRun Check(const std::string& result, const std::string& source,
                const std::string& format) const {
    return RunTool(environment_.CommandPrefix(),
                   {"check", "--result", result, "--source", source, "--type", "0", "--system-dir",
                    (dir_ / "system").string(), "--format", format},
                   dir_);
  }

  RegisteredEnvironment environment_;
  TempDir dir_;
};

#define SKIP_WITHOUT_SERVER_PROGRAM()                                        \
  if (const std::string why = SqlServerProgramUnavailable(); !why.empty()) { \
    GTEST_SKIP() << why;                                                     \
  }

TEST_F(SqlServerCheckCommandTest, StoresTheRecordsOnTheServerAndPrintsThemWithoutThePassword) {
  SKIP_WITHOUT_SERVER_PROGRAM();
  SqlServerDatabase server(kServerFixture);
  const SqlServerTarget& target = server.Target();
  const Json region = {{"Type", "C"},
                       {"TypeValue", ""},
                       {"TableName", "Customers"},
                       {"ColumnName", "Region"},
                       {"ErrInfo", "<S00099>Customers<00015>Region<00042>"}};
  const Json orders = {{"Type", "T"},
                       {"TypeValue", ""},
                       {"TableName", "Orders"},
                       {"ColumnName", ""},
                       {"ErrInfo", "<00010>Orders<00011>"},
                       {"Detail",
                        "the server has no user table [dbo].[Orders] (a view or a table of "
                        "another schema does not count); the nearest: 'Orders_old'"}};

  ToolRun json = Check(target.ConnectionString(), target.SourceConn(), "json");
  EXPECT_EQ(json.status, 1) << json.out << json.err;
  const Json document = Json::parse(json.out);
  EXPECT_EQ(document["verdict"], false);
  ASSERT_EQ(document["errors"].size(), 2u) << json.out;
  Json first = document["errors"][0];
  EXPECT_EQ(first["Detail"].get<std::string>().rfind("rows with a null or an empty text: 1,", 0),
            0u)
      << json.out;
  first.erase("Detail");
  EXPECT_EQ(first, region);
  EXPECT_EQ(document["errors"][1], orders);
  EXPECT_TRUE(json.err.empty()) << json.err;

  ToolRun text = Check(target.ConnectionString(), target.SourceConn(), "text");
  EXPECT_EQ(text.status, 1) << text.err;
  EXPECT_EQ(text.out.rfind("[C] Customers.Region: <S00099>Customers<00015>Region<00042>\n", 0), 0u)
      << text.out;
  EXPECT_NE(text.out.find("\n[T] Orders: <00010>Orders<00011>\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\nverdict: False\n"), std::string::npos) << text.out;

  const auto stored = server.Query(
      "SELECT Type, TypeValue, TableName, ColumnName, ErrInfo FROM Zelvik_ErrInfo ORDER BY ID");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][4], "<S00099>Customers<00015>Region<00042>");
  EXPECT_EQ(stored[1][2], "Orders");
  for (const std::string& seen : {json.out, json.err, text.out, text.err, server.Log()}) {
    EXPECT_EQ(seen.find(target.password), std::string::npos) << seen;
  }
}

TEST_F(SqlServerCheckCommandTest, AMatchingSourceEmptiesTheServersTableAndExitsZero) {
  SKIP_WITHOUT_SERVER_PROGRAM();
  SqlServerDatabase server(kServerFixture);
  dir_.Write("system/ETLConfig.xml", kMatching);
  ToolRun run = Check(server.Target().ConnectionString(), server.Target().SourceConn(), "json");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const Json document = Json::parse(run.out);
  EXPECT_EQ(document["verdict"], true);
  EXPECT_EQ(document["errors"], Json::array());
  EXPECT_TRUE(server.Query("SELECT ID FROM Zelvik_ErrInfo").empty());
}

struct UnreachableCase {
  const char* name;
  bool silent;  // the server accepts and never answers; else nothing listens
};

void PrintTo(const UnreachableCase& c, std::ostream* out) { *out << c.name; }

class SqlServerSourceUnreachable : public SqlServerCheckCommandTest,
                                   public testing::WithParamInterface<UnreachableCase> {};

// One connection record naming server and database; a silent server ends
// at the login time-out. The result database is an SQLite file the
// command makes.
TEST_P(SqlServerSourceUnreachable, StoresTheConnectionRecordAndExitsThree) {
  SilentPeer silent;
  const std::string port = std::to_string(GetParam().silent ? silent.Port() : UnusedPort());
  const std::string password = "Pw-5hN-never-shown";
  const std::string server = "127.0.0.1," + port;
  ToolRun run =
      Check("Provider=SQLite;Data Source=" + (dir_ / "result.db").string(),
            "Source;Server=" + server + ";Database=Sales;User=sa;Password=" + password, "json");
  EXPECT_EQ(run.status, 3) << run.out << run.err;
  const Json document = Json::parse(run.out);
  EXPECT_EQ(document["verdict"], false);
  ASSERT_EQ(document["errors"].size(), 1u) << run.out;
  Json record = document["errors"][0];
  EXPECT_EQ(record["Detail"].get<std::string>().rfind("the source did not open: ", 0), 0u)
      << run.out;
  record.erase("Detail");
  EXPECT_EQ(record, Json({{"Type", "S"},
                          {"TypeValue", "conn"},
                          {"TableName", ""},
                          {"ColumnName", ""},
                          {"ErrInfo", "<00006>" + server + "<00007>Sales！"}}));
  EXPECT_EQ(SqliteRows(dir_ / "result.db", "SELECT Type, TypeValue, ErrInfo FROM Zelvik_ErrInfo"),
            std::vector<std::string>{"S|conn|<00006>" + server + "<00007>Sales！"});
  EXPECT_EQ((run.out + run.err).find(password), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlServerSourceUnreachable,
                         testing::Values(UnreachableCase{"NothingListens", false},
                                         UnreachableCase{"SilentServer", true}),
                         [](const testing::TestParamInfo<UnreachableCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace zelvik::test
