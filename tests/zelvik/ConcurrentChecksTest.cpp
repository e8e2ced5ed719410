// Many checks at once into one result table: a run may fail to show that
// its records are stored (exit 3), but one that exits 0 or 1 must have read
// back exactly its own records, and none may fail for want of waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/CheckSamples.h"
#include "support/PostgresDatabase.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SqliteFile.h"

namespace zelvik::test {
namespace {

using Json = nlohmann::json;

class ConcurrentChecksTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallEveryProvider();
    CreateSqliteFile(dir_ / "source.db", kSampleOrders);
  }

  struct Outcome {
    ToolRun run;
    std::string lost;  // the table this run's configuration misses; empty: it matches
  };

  // Even runs match their configuration; odd runs miss a table of their own.
  std::vector<Outcome> RunAtOnce(int runs, const std::string& result) {
    std::vector<Outcome> outcomes(runs);
    std::vector<TempDir> scratch(runs);
    for (int i = 0; i < runs; ++i) {
      if (i % 2 == 1) outcomes[i].lost = "Lost" + std::to_string(i);
      scratch[i].Write("system/ETLConfig.xml",
                       outcomes[i].lost.empty()
                           ? kMatchingSample
                           : "<ETL><fact OuterSourcetable=\"" + outcomes[i].lost + "\"/></ETL>");
    }
    std::atomic<int> waiting = runs;
    std::vector<std::thread> threads;
    threads.reserve(runs);
    for (int i = 0; i < runs; ++i) {
      threads.emplace_back([&, i] {
        --waiting;
        while (waiting > 0) std::this_thread::yield();
        outcomes[i].run = RunTool(
            environment_.CommandPrefix(),
            {"check", "--result", result, "--source",
             "S;Data Source=" + (dir_ / "source.db").string(), "--type", "1", "--system-dir",
             (scratch[i] / "system").string(), "--format", "json", "--quiet"},
            scratch[i]);
      });
    }
    for (std::thread& thread : threads) thread.join();
    return outcomes;
  }

  static void ExpectOnlyProvenAnswers(const std::vector<Outcome>& outcomes) {
    for (const Outcome& outcome : outcomes) {
      const ToolRun& run = outcome.run;
      const std::string which = outcome.lost.empty() ? "a matching run" : outcome.lost;
      ASSERT_TRUE(run.status == 0 || run.status == 1 || run.status == 3)
          << which << " exited " << run.status << ": " << run.err;
      if (run.status == 3) continue;
      const Json document = Json::parse(run.out);
      if (outcome.lost.empty()) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(document["verdict"], true);
        EXPECT_EQ(document["errors"], Json::array()) << which << " exited 0 beside " << run.out;
      } else {
        EXPECT_EQ(run.status, 1) << run.err;
        ASSERT_EQ(document["errors"].size(), 1u) << which << " exited 1 beside " << run.out;
        EXPECT_EQ(document["errors"][0]["TableName"], outcome.lost) << run.out;
      }
    }
  }

  RegisteredEnvironment environment_;
  TempDir dir_;
};

TEST_F(ConcurrentChecksTest, IntoOnePostgresTable) {
  if (const std::string why = PostgresUnavailable(); !why.empty()) GTEST_SKIP() << why;
  PostgresDatabase database(
      "CREATE TABLE Zelvik_ErrInfo (Type text, TypeValue text, TableName text, ColumnName text, "
      "ErrInfo text);");
  ExpectOnlyProvenAnswers(RunAtOnce(20, database.ConnectionString()));
}

// The file does not exist yet: every first creator must find it whole.
TEST_F(ConcurrentChecksTest, IntoOneSqliteFileThatTheFirstRunsMake) {
  const std::vector<Outcome> outcomes =
      RunAtOnce(60, "Provider=SQLite;Data Source=" + (dir_ / "result.db").string());
  ExpectOnlyProvenAnswers(outcomes);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    left.push_back(entry.path().filename().string());
  }
  std::ranges::sort(left);
  EXPECT_EQ(left, (std::vector<std::string>{"result.db", "source.db"}))
      << "no temporary file stays beside it";
}

}  // namespace
}  // namespace zelvik::test
