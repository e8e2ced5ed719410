#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "entry/CheckRunHarness.h"
#include "support/TempDir.h"
#include "windows/MessageForm.h"
#include "zelvik/Settings.h"

namespace zelvik::windows {
namespace {

using test::Fact;

struct ProgressCase {
  const char* name;
  int16_t type;
  bool workbook;  // the source is a workbook, else the harness's desktop database
  std::vector<std::string> installed;
  bool shown;
  // At each step of the check: its text, the table or sheet it names, and
  // the progress label as the listener finds it then ("-": not loaded).
  std::vector<std::string> steps;
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

class ProgressWindowTest : public testing::TestWithParam<ProgressCase> {
 protected:
  void SetUp() override { test::ForgetWindows(); }
  void TearDown() override {
    Settings::Process().SetProgressCallback(nullptr);
    test::ForgetWindows();
  }
};

// The check run hands its steps to the window and to the listener: the label
// holds each shown text by the time the listener hears that step, readers'
// steps leave it alone, and a silent check never loads the window.
TEST_P(ProgressWindowTest, LabelHoldsEachTextWhenItsStepIsHeard) {
  const ProgressCase& c = GetParam();
  test::CheckRunHarness harness;
  harness.InstallProviders(c.installed);
  harness.WriteConfig(Fact("Sales", "") + Fact("Ghost", ""));
  std::string source = harness.SourceConn();
  if (c.workbook) {
    const std::string book = (harness.Dir() / "book.xlsx").string();
    const std::string make = std::string("/usr/bin/python3 ") + ZELVIK_SOURCE_DIR +
                             "/tests/validator/make_workbook.py " + book;
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    source = "Source;Data Source=" + book;
  }

  MessageForm& form = MessageForm::Default();
  std::vector<std::string> steps;
  std::string lastLabel = "-";
  Settings::Process().SetProgressCallback([&](const Progress& step) {
    const std::string label = form.IsLoaded() ? form.lblMessage.Caption() : "-";
    if (step.text.empty() && step.count == 0 && !step.item.empty()) {
      EXPECT_EQ(label, lastLabel) << "a read of " << step.item << " changed the label";
      return;
    }
    lastLabel = label;
    steps.push_back(step.text + "|" + step.item + " " + std::to_string(step.index) + "/" +
                    std::to_string(step.count) + "|" + label);
  });
  auto object = MakeRef<entry::ZelvikDll>();
  const std::string result = harness.ResultConn();
  if (c.shown) {
    object->Zelvik(result, source, c.type, "zh-CN");
  } else {
    object->ZelvikNoShow(result, source, c.type, "zh-CN");
  }
  EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ProgressWindowTest,
    testing::Values(ProgressCase{"DatabaseShown",
                                 1,
                                 false,
                                 {"1"},
                                 true,
                                 {"<00034>| 0/0|<00034>", "<00035>| 0/0|<00035>",
                                  "|Sales 1/2|<00035>", "|Ghost 2/2|<00035>"}},
                    ProgressCase{"WorkbookShown",
                                 2,
                                 true,
                                 {"2"},
                                 true,
                                 {"<00034>| 0/0|<00034>", "<00035>| 0/0|<00035>",
                                  "<00036>Sales|Sales 1/2|<00036>Sales",
                                  "<00036>Ghost|Ghost 2/2|<00036>Ghost"}},
                    ProgressCase{"WorkbookSilent",
                                 2,
                                 true,
                                 {"2"},
                                 false,
                                 {"<00034>| 0/0|-", "<00035>| 0/0|-", "<00036>Sales|Sales 1/2|-",
                                  "<00036>Ghost|Ghost 2/2|-"}},
                    ProgressCase{"ProviderMissingShown",
                                 2,
                                 true,
                                 {"1"},
                                 true,
                                 {"<00034>| 0/0|<00034>", "<00038><00041>| 0/0|<00038><00041>"}}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvik::windows
