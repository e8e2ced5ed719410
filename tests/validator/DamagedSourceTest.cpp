#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ReadFile.h"
#include "support/Testdata.h"
#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

// test2V2000.mdb: 64 pages; the one row of MSP_PROJECTS, on page 60, has a
// null PROJ_CHECKEDOUTDATE.
constexpr size_t kPage = 4096;

// A damaged copy must not pass where the whole file fails: its check ends
// with the record for a source whose tables cannot be read.
TEST(DamagedSource, AccessFileThatLostItsRowsEndsTheCheck) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/test2V2000.mdb");
  const std::filesystem::path source = test::Testdata("mdb/test2V2000.mdb");
  const std::string whole = test::ReadFile(source);
  ASSERT_EQ(whole.size(), 64 * kPage);
  std::string zeroed = whole;
  std::fill(zeroed.begin() + 32 * kPage, zeroed.end(), '\0');
  const struct {
    const char* name;
    std::string content;
    std::vector<std::string> records;
  } cases[] = {
      {"whole.mdb",
       whole,
       {"C||MSP_PROJECTS|PROJ_CHECKEDOUTDATE|<S00099>MSP_PROJECTS<00015>PROJ_CHECKEDOUTDATE<"
        "00042>"}},
      {"cut.mdb", whole.substr(0, 32 * kPage), {"S|conn|||<00012><00013>"}},
      {"zeroed.mdb", zeroed, {"S|conn|||<00012><00013>"}},
  };
  test::ValidatorHarness harness;
  harness.WriteConfig(
      Config(Fact("MSP_PROJECTS", FieldXml("PROJ_ID", "INT", "0", "") +
                                      FieldXml("PROJ_CHECKEDOUTDATE", "DATE", "0", ""))));
  for (const auto& c : cases) {
    const auto path = harness.Dir().Write(c.name, c.content);
    const test::Validation result = harness.Run("S;Data Source=" + path.string(), "1");
    EXPECT_EQ(result.records, c.records) << c.name;
    EXPECT_FALSE(result.verdict) << c.name;
  }
}

}  // namespace
}  // namespace zelvik::validator
