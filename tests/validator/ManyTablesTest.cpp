#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

// The read calls this process has made so far.
int64_t ReadCalls() {
  std::ifstream io("/proc/self/io");
  std::string name;
  int64_t value = 0;
  while (io >> name >> value) {
    if (name == "syscr:") return value;
  }
  return -1;
}

// Checks `tables` tables of an SQLite file, each configured with its two
// columns; returns the read calls the check made.
int64_t ReadsToCheck(int tables) {
  test::ValidatorHarness harness;
  std::string script;
  std::string facts;
  for (int i = 0; i < tables; ++i) {
    const std::string name = "t" + std::to_string(i);
    script += "CREATE TABLE " + name + "(id INTEGER, name VARCHAR(20));";
    script += "INSERT INTO " + name + " VALUES (1, 'a'), (2, 'b');";
    facts += Fact(name, FieldXml("id", "INT", "0", "") + FieldXml("name", "CHAR", "0", "20"));
  }
  test::CreateSqliteFile(harness.Dir() / "many.db", "BEGIN;" + script + "COMMIT;");
  harness.WriteConfig(Config(facts));
  const int64_t before = ReadCalls();
  const test::Validation result =
      harness.Run("S;Data Source=" + (harness.Dir() / "many.db").string(), "1");
  const int64_t reads = ReadCalls() - before;
  EXPECT_TRUE(result.verdict);
  EXPECT_TRUE(result.records.empty());
  return reads;
}

// What a check does per table must not grow with the tables the file
// holds: four times the tables take about four times the reads, where
// work per session over the whole catalogue would take sixteen.
TEST(ManyTables, ReadsGrowWithTheTablesNotTheirSquare) {
  ASSERT_GE(ReadCalls(), 0) << "/proc/self/io has no read count";
  const int64_t few = ReadsToCheck(40);
  const int64_t many = ReadsToCheck(160);
  EXPECT_LT(many, 6 * few) << "40 tables: " << few << " reads, 160 tables: " << many;
}

}  // namespace
}  // namespace zelvik::validator
