#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/SqliteFixture.h"
#include "platform/ado/Connection.h"
#include "platform/ado/sqlite/SourceStatementLimits.h"
#include "support/ErrorOf.h"
#include "support/ScopedSetting.h"
#include "support/TempDir.h"

namespace zelvik::ado {
namespace {

using namespace std::chrono_literals;

// A file whose views hold a statement: one never ends and grows as it
// goes, the other only takes long (3,000 rows joined to themselves twice).
constexpr const char* kHostileViews =
    "CREATE TABLE t (a INTEGER);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
    " INSERT INTO t SELECT i FROM n;"
    "CREATE VIEW endless AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
    " SELECT t.a FROM t, c;"
    "CREATE VIEW cube AS SELECT x.a FROM t AS x, t AS y, t AS z;";

TEST(SqliteStatementLimitsTest, StatementOnTheSourcePastALimitFailsSayingWhich) {
  test::TempDir dir;
  const auto file = test::CreateSqliteFile(dir / "hostile.db", kHostileViews);
  struct Case {
    const char* time;
    const char* memory;
    const char* query;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"60", "8", "SELECT COUNT(*) FROM [endless]",
       "it took more memory than the memory limit of 8 MB for one statement on this source"},
      {"0.3", "", "SELECT COUNT(*) FROM [cube]",
       "it ran longer than 0.3 s, the time limit of one statement on this source"},
      {"0.3", "", "SELECT COUNT(*) FROM [endless] WHERE a IS NULL", "it ran longer than 0.3 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    test::ScopedSetting time(Setting::StatementTimeLimit, c.time);
    test::ScopedSetting memory(Setting::StatementMemoryLimit, c.memory);
    Connection connection;
    connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string());
    const std::string failure =
        test::ErrorOf([&] { connection.Execute(c.query, {}); }).Description();
    EXPECT_NE(failure.find("Microsoft.Jet.OLEDB.4.0: the statement was stopped: "),
              std::string::npos)
        << failure;
    EXPECT_NE(failure.find(c.cause), std::string::npos) << failure;
    // The connection goes on, each statement measured afresh.
    EXPECT_EQ(
        connection.Execute("SELECT COUNT(*) FROM t", {})->GetFields().Item(0).Value().ToInt64(),
        3000);
  }
}

TEST(SourceStatementLimitsTest, TheLargerOfTheCommandTimeOutAndTheFilesRuleUnlessSet) {
  struct Case {
    int32_t commandTimeout;
    int64_t fileBytes;
    const char* setting;
    std::chrono::milliseconds time;
  };
  const std::vector<Case> cases = {
      {30, 0, "", 30s},
      {30, int64_t{100} << 20, "", 105s},
      {0, 0, "", 5s},  // no command time-out never means no limit
      {120, int64_t{3} << 20, "", 120s},
      {30, int64_t{100} << 20, "2.5", 2500ms},
      {30, 0, "none", 30s},
  };
  for (const Case& c : cases) {
    test::ScopedSetting time(Setting::StatementTimeLimit, c.setting);
    EXPECT_EQ(sqlite::SourceStatementLimits(c.commandTimeout, c.fileBytes).time, c.time)
        << c.commandTimeout << " s, " << c.fileBytes << " bytes, setting '" << c.setting << "'";
  }
  EXPECT_EQ(sqlite::SourceStatementLimits(30, 0).memoryBytes, int64_t{1024} << 20);
  test::ScopedSetting memory(Setting::StatementMemoryLimit, "64");
  EXPECT_EQ(sqlite::SourceStatementLimits(30, 0).memoryBytes, int64_t{64} << 20);
}

}  // namespace
}  // namespace zelvik::ado
