#include <gtest/gtest.h>

#include <string>

#include "support/ScopedSetting.h"
#include "support/SqliteFile.h"
#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

// A view that never ends, named as a checked table: its check ends in the
// record of a table that could not be checked, which says why.
TEST(HostileSourceTest, ViewThatNeverEndsIsStoppedAsItsChecksFailure) {
  test::ValidatorHarness harness;
  const auto file = test::CreateSqliteFile(
      harness.Dir() / "hostile.db",
      "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1), (2);"
      "CREATE VIEW endless AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
      " SELECT t.a FROM t, c;");
  harness.WriteConfig(Config(Fact("endless", FieldXml("a", "INT", "0", ""))));
  test::ScopedSetting memory(Setting::StatementMemoryLimit, "8");
  const test::Validation result = harness.Run("S;Data Source=" + file.string(), "1");
  EXPECT_FALSE(result.verdict);
  ASSERT_EQ(result.records.size(), 1u) << testing::PrintToString(result.records);
  EXPECT_EQ(result.records[0].substr(0, 2), "S|") << result.records[0];
  EXPECT_NE(result.details[0].find(
                "the statement was stopped: it took more memory than the memory limit of 8 MB"),
            std::string::npos)
      << result.details[0];
}

}  // namespace
}  // namespace zelvik::validator
