#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "entry/CheckRunHarness.h"
#include "entry/ZelvikDll.h"
#include "platform/gui/Headless.h"
#include "support/ErrorOf.h"
#include "support/SilentPeer.h"
#include "support/SqlServerDatabase.h"
#include "windows/ShowErrInfoForm.h"

namespace zelvik::entry {
namespace {

using test::Fact;
using test::Field;

// A host's result table: the five texts, an identity and a time stamp
// with a default, and a row of an earlier run.
std::string ResultTable(const std::string& constraint = "") {
  return "CREATE TABLE dbo.Zelvik_ErrInfo (ID int IDENTITY(1,1) PRIMARY KEY, Type nvarchar(10),\n"
         "    TypeValue nvarchar(10), TableName nvarchar(255), ColumnName nvarchar(255),\n"
         "    ErrInfo nvarchar(4000), Stored datetime DEFAULT GETDATE()" +
         (constraint.empty() ? "" : ", " + constraint) +
         ");\n"
         "INSERT INTO Zelvik_ErrInfo (Type, TypeValue, TableName, ColumnName, ErrInfo)\n"
         "    VALUES (N'T', N'', N'Old', N'', N'an earlier run');\n"
         "GO\n";
}

// Two problems of a desktop database source; the second one's texts hold
// an apostrophe, markup characters and Chinese, and both have empty texts.
const std::string kFaultyFacts =
    Fact("Orders", Field("Region", "CHAR", "0", "15")) + Fact("Gh'ost &lt;&amp;&gt; 表", "");
const std::vector<std::string> kFaultyRows = {"C||Orders|Region|<S00099>Orders<00015>Region<00042>",
                                              "T||Gh'ost <&> 表||<00010>Gh'ost <&> 表<00011>"};

// Each row of a query as its values joined by "|", a NULL as "NULL".
std::vector<std::string> Rows(const test::SqlServerDatabase& server, const std::string& sql) {
  std::vector<std::string> rows;
  for (const auto& row : server.Query(sql)) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i].value_or("NULL");
    rows.push_back(line);
  }
  return rows;
}

std::vector<std::string> StoredRows(const test::SqlServerDatabase& server) {
  return Rows(server,
              "SELECT Type, TypeValue, TableName, ColumnName, ErrInfo FROM Zelvik_ErrInfo ORDER BY "
              "ID");
}

class SqlServerResultTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = test::SqlServerProgramUnavailable(); !why.empty()) {
      GTEST_SKIP() << why;
    }
    harness_.InstallProviders({"0", "1"});
    test::ForgetWindows();
  }

  test::CheckRunHarness harness_;
  Ref<ZelvikDll> object_ = MakeRef<ZelvikDll>();
};

TEST_F(SqlServerResultTest, RowsReplaceTheTableWithTheirTextsUnchanged) {
  test::SqlServerDatabase server(ResultTable());
  harness_.WriteConfig(kFaultyFacts);
  EXPECT_FALSE(
      object_->ZelvikNoShow(server.Target().ConnectionString(), harness_.SourceConn(), 1, "zh-CN"));
  EXPECT_TRUE(object_->ResultWriteFailure().empty()) << object_->ResultWriteFailure();
  // Empty texts are stored as empty texts, not as NULL.
  EXPECT_EQ(StoredRows(server), kFaultyRows);
  EXPECT_EQ(test::RunRows(*object_), kFaultyRows);
  // The identity counts on from the earlier run's row; the default fills in.
  EXPECT_EQ(Rows(server,
                 "SELECT ID, CASE WHEN Stored IS NULL THEN 0 ELSE 1 END FROM "
                 "Zelvik_ErrInfo ORDER BY ID"),
            (std::vector<std::string>{"2|1", "3|1"}));
}

TEST_F(SqlServerResultTest, FailingThirdInsertKeepsTwoRowsAndTheErrorListShowsThem) {
  test::SqlServerDatabase server(ResultTable("CHECK (TableName <> N'Lost')"));
  harness_.WriteConfig(kFaultyFacts + Fact("Lost", ""));
  const std::string rConn = server.Target().ConnectionString();
  EXPECT_FALSE(object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, "zh-CN"));
  EXPECT_EQ(StoredRows(server), kFaultyRows);
  EXPECT_EQ(object_->RunRecords().size(), 3u);
  EXPECT_NE(object_->ResultWriteFailure().find("SQLOLEDB: the statement failed"), std::string::npos)
      << object_->ResultWriteFailure();

  // Interactive, the failed write opens the error list on what was stored.
  EXPECT_FALSE(object_->Zelvik(rConn, harness_.SourceConn(), 1, "zh-CN"));
  EXPECT_EQ(windows::ShowErrInfoForm::Default().List1.Items(),
            (std::vector<std::string>{"<S00099>Orders<00015>Region<00042>",
                                      "<00010>Gh'ost <&> 表<00011>"}));
  EXPECT_TRUE(gui::HeadlessMessageBoxes().empty());
}

TEST_F(SqlServerResultTest, ResultDatabaseWithoutTheTableGivesFalse) {
  test::SqlServerDatabase server("CREATE TABLE Other (x int);\n");
  harness_.WriteConfig(kFaultyFacts);
  EXPECT_FALSE(
      object_->ZelvikNoShow(server.Target().ConnectionString(), harness_.SourceConn(), 1, "zh-CN"));
  EXPECT_NE(object_->ResultWriteFailure().find("Zelvik_ErrInfo"), std::string::npos)
      << object_->ResultWriteFailure();
}

// Nothing listens, or a server accepts and never answers (until the
// connection string's own login time-out).
TEST_F(SqlServerResultTest, ResultServerThatCannotBeReachedEndsWithAnErrorWithoutThePassword) {
  test::SilentPeer silent;
  harness_.WriteConfig(kFaultyFacts);
  for (const uint16_t port : {test::UnusedPort(), silent.Port()}) {
    test::SqlServerTarget target;
    target.port = std::to_string(port);
    target.database = "Results";
    target.user = "sa";
    target.password = "Pw-7rT-never-shown";
    const std::string rConn = target.ConnectionString() + ";Connect Timeout=1";
    EXPECT_EQ(
        test::ErrorNumberOf([&] { object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, ""); }),
        errc::ObjectClosed)
        << port;
    const std::string& failure = object_->ResultWriteFailure();
    EXPECT_NE(failure.find("cannot be opened"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Port=" + target.port + ";Database=Results"), std::string::npos)
        << failure;
    EXPECT_EQ(failure.find(target.password), std::string::npos) << failure;
  }
}

// The source and the result table on one server: the catalogue, sample and
// null-count queries and the result write all go to it.
TEST_F(SqlServerResultTest, SourceOfTypeZeroIsCheckedAndStoredOnTheSameServer) {
  test::SqlServerDatabase server(
      "CREATE SCHEMA sales\nGO\n"
      "CREATE TABLE dbo.Customers (Id int NOT NULL, Name nvarchar(40) NULL,\n"
      "    Region nvarchar(20) NULL, Balance decimal(12,2) NULL);\n"
      "INSERT INTO Customers VALUES (1, N'王小明', N'', 1.5);\n"
      "CREATE TABLE sales.Orders (Id int);\n"
      "GO\n" +
      ResultTable());
  harness_.WriteConfig(Fact("Customers", Field("id", "INT", "0", "") +
                                             Field("Name", "CHAR", "0", "40") +
                                             Field("Region", "CHAR", "0", "20") +
                                             Field("Balance", "DEC", "1", "12,2")) +
                       Fact("Orders", ""));
  const test::SqlServerTarget& target = server.Target();
  EXPECT_FALSE(object_->ZelvikNoShow(target.ConnectionString(), target.SourceConn(), 0, "zh-CN"));
  const std::vector<std::string> expected = {
      "C||Customers|Region|<S00099>Customers<00015>Region<00042>",
      "T||Orders||<00010>Orders<00011>"};
  EXPECT_EQ(test::RunRows(*object_), expected);
  EXPECT_EQ(StoredRows(server), expected);
  for (const auto& record : object_->RunRecords()) {
    EXPECT_EQ(record.detail.find(target.password), std::string::npos) << record.detail;
  }
  EXPECT_EQ(server.Log().find(target.password), std::string::npos);
}

}  // namespace
}  // namespace zelvik::entry
