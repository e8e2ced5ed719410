#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jet_engine/MemoryTable.h"
#include "platform/ado/jet_engine/JetDatabase.h"
#include "platform/ado/sqlite/StatementLimits.h"
#include "support/ErrorOf.h"

namespace zelvik::jet {
namespace {

using ado::sqlite::StatementLimits;
using namespace std::chrono_literals;

// The two ways a hostile view holds a statement: one that never ends and
// grows as it goes, one that only takes long.
class EngineLimitsTest : public ::testing::Test {
 protected:
  EngineLimitsTest() : db_("Microsoft.Excel") {
    std::vector<std::vector<test::MemoryTable::Value>> rows;
    for (int64_t i = 0; i < 3000; ++i) rows.push_back({i});
    db_.AddTable(std::make_shared<test::MemoryTable>(
        "t", std::vector<ado::ColumnInfo>{test::IntegerColumn("a")}, std::move(rows)));
    db_.AddView("endless",
                "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                "SELECT t.a FROM t, c");
    db_.AddView("cube", "SELECT x.a FROM t AS x, t AS y, t AS z");
  }

  std::string Failure(const std::string& sql) {
    return test::ErrorOf([&] { db_.Execute(sql, {}); }).Description();
  }

  JetDatabase db_;
};

TEST_F(EngineLimitsTest, StatementPastALimitFailsSayingWhichAndTheEngineGoesOn) {
  struct Case {
    const char* name;
    StatementLimits limits;
    const char* query;
    const char* cause;
  };
  // The engine keeps a statement's temporary tables in files, outside the
  // heap: the view that never ends meets the time limit, and the memory
  // limit what the statement builds in memory.
  const std::vector<Case> cases = {
      {"growing view",
       {300ms, int64_t{1} << 30},
       "SELECT COUNT(*) FROM [endless]",
       "it ran longer than 0.3 s, the time limit of one statement on this source"},
      {"long view",
       {300ms, int64_t{1} << 30},
       "SELECT COUNT(*) FROM [cube]",
       "it ran longer than 0.3 s"},
      // Two texts, each held below the limit as one value, outgrow it together.
      {"growing texts",
       {60s, 8 << 20},
       "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
       "SELECT length(group_concat(x)), length(group_concat(x + 1)) FROM c",
       "it took more memory than the memory limit of 8 MB for one statement on this source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_.SetStatementLimits(c.limits);
    const std::string failure = Failure(c.query);
    EXPECT_NE(failure.find("Microsoft.Excel: the statement was stopped: "), std::string::npos)
        << failure;
    EXPECT_NE(failure.find(c.cause), std::string::npos) << failure;
    // The next statement is measured afresh.
    EXPECT_EQ(db_.Execute("SELECT COUNT(*) FROM t WHERE a > 10", {}).rows.at(0).at(0).ToInt64(),
              2989);
  }
}

TEST_F(EngineLimitsTest, OneValueMayNotOutgrowTheMemoryLimit) {
  db_.SetStatementLimits({60s, 1 << 20});
  // Made in one step, before the handler could look at the heap.
  const std::string failure = Failure("SELECT length(zeroblob(2000000))");
  EXPECT_NE(failure.find("one of its values grew past the memory limit of 1 MB"), std::string::npos)
      << failure;
}

}  // namespace
}  // namespace zelvik::jet
