#include <gtest/gtest.h>

#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

// No configuration file is written unless a case needs one: a record of
// the configuration loader in the output would show that the driver read it.
struct DriverCase {
  const char* name;
  std::string type;
  std::string description;  // "{dir}" stands for the test's folder
  bool withConfig;
  bool verdict;
  std::vector<std::string> records;
  friend void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }
};

class DriverTest : public testing::TestWithParam<DriverCase> {};

TEST_P(DriverTest, StopsWhereTheSourceOrConfigurationFails) {
  const DriverCase& c = GetParam();
  test::ValidatorHarness harness;
  std::string dir = harness.Dir().Path().string();
  test::CreateSqliteFile(harness.Dir() / "shop.db", "CREATE TABLE Orders (Id INTEGER);");
  if (c.withConfig) harness.WriteConfig(Config(Fact("Orders", FieldXml("Id", "INT", "1", ""))));
  test::Validation result = harness.Run(test::WithDir(c.description, dir), c.type);
  std::vector<std::string> expected;
  for (const std::string& record : c.records) expected.push_back(test::WithDir(record, dir));
  EXPECT_EQ(result.records, expected);
  EXPECT_EQ(result.verdict, c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DriverTest,
    testing::Values(
        DriverCase{"UnknownTypeStopsBeforeTheConnection",
                   "3",
                   "S;Data Source={dir}/shop.db",
                   true,
                   false,
                   {"S|para|||<00001>"}},
        DriverCase{"MissingDesktopFile",
                   "1",
                   "S;Data Source={dir}/gone.mdb",
                   true,
                   false,
                   {"S|conn|||<00008>{dir}/gone.mdb<00009>"}},
        DriverCase{"MissingWorkbook",
                   "2",
                   "S;Data Source={dir}/gone.xls",
                   true,
                   false,
                   {"S|conn|||<00008>{dir}/gone.xls<00009>"}},
        // Port 1 on the loopback interface: nothing listens there.
        DriverCase{"UnreachableServer",
                   "0",
                   "S;Server=127.0.0.1,1;Database=Sales;User=u;Password=p",
                   true,
                   false,
                   {"S|conn|||<00006>127.0.0.1,1<00007>Sales！"}},
        DriverCase{"ReachableSourceWithoutConfiguration",
                   "1",
                   "S;Data Source={dir}/shop.db",
                   false,
                   false,
                   {"S|file|||<00003>"}},
        DriverCase{
            "DesktopFileRunsTheTableChecks", "1", "S;Data Source={dir}/shop.db", true, true, {}}),
    [](const testing::TestParamInfo<DriverCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvik::validator
