#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/workbook/WorkbookTestSupport.h"
#include "zelvik/Settings.h"

namespace zelvik::ado::excel::test {
namespace {

// What a listener hears while a workbook is read: for each sheet how many
// of its rows are in, up to all of them.
TEST(ReadProgress, EachSheetReportsHowFarItsReadHasGot) {
  zelvik::test::TempDir dir;
  const auto path = MakeWithOpenpyxl(dir, "rows.xlsx",
                                     "ws.title = 'Big'\n"
                                     "for i in range(1000): ws.append([i, 'x'])\n"
                                     "wb.create_sheet('Small').append(['only'])\n");
  std::vector<Progress> heard;
  Settings::Process().SetProgressCallback([&](const Progress& step) { heard.push_back(step); });
  OpenWorkbook(path);
  Settings::Process().SetProgressCallback(nullptr);

  std::vector<Progress> big;
  std::vector<Progress> small;
  for (const Progress& step : heard) {
    EXPECT_EQ(step.count, 0) << "a read names no n of m";
    (step.item == "Big" ? big : small).push_back(step);
  }
  ASSERT_GE(big.size(), 10u);
  EXPECT_EQ(big.front().done, 0);
  EXPECT_EQ(big.back().done, 1000);
  for (size_t i = 1; i < big.size(); ++i) {
    EXPECT_LE(big[i - 1].done, big[i].done);
    EXPECT_EQ(big[i].total, 1000);
  }
  ASSERT_FALSE(small.empty());
  EXPECT_EQ(small.front().item, "Small");
  EXPECT_EQ(small.back().done, small.back().total);
}

}  // namespace
}  // namespace zelvik::ado::excel::test
