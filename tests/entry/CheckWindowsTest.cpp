#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "entry/ZelvikDll.h"
#include "platform/gui/Backend.h"
#include "support/BoxAnswerer.h"
#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/Screen.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "windows/MessageForm.h"
#include "windows/ShowErrInfoForm.h"
#include "zelvik/Settings.h"

namespace zelvik::test {
namespace {

const std::vector<std::string> kFaultyTexts = {"<S00099>Orders<00015>Region<00042>",
                                               "<00010>Gone<00011>", "<00010>Lost<00011>"};

// A registered machine with every provider, a desktop database source and
// its configuration; `zelvik check --show` runs on the test display.
class CheckWindowsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!OnDisplay()) return;
    // Made after the marked catalogue's registry, which it stands in for
    // until the test ends: the commands the test runs and this process
    // share it.
    environment_.emplace();
    InstallEveryProvider();
    CreateSqliteFile(dir_ / "source.db", kSampleOrders);
  }

  std::string Result() const {
    return "Provider=SQLite;Data Source=" + (dir_ / "result.db").string();
  }
  // Starts the command as a host's user would, with the windows left to
  // choose their backend; Finish waits for it.
  void StartCheck(const std::string& configuration) {
    dir_.Write("system/ETLConfig.xml", configuration);
    const std::string environment = "ZELVIK_GUI= DISPLAY=" + TestDisplay() + " " +
                                    environment_->CommandPrefix() +
                                    // Ends a command whose window the test could not close.
                                    "timeout 60 ";
    const std::vector<std::string> args = {"check",
                                           "--result",
                                           Result(),
                                           "--source",
                                           "S;Data Source=" + (dir_ / "source.db").string(),
                                           "--type",
                                           "1",
                                           "--system-dir",
                                           (dir_ / "system").string(),
                                           "--show"};
    command_ =
        std::thread([this, environment, args] { run_ = RunTool(environment, args, scratch_); });
  }
  ToolRun Finish() {
    if (command_.joinable()) command_.join();
    return run_;
  }
  void TearDown() override { Finish(); }
  gui::Rect AreaOf(const gui::Form& form, const std::string& control) const {
    return gui::ToPixels(form.ControlNamed(control).Layout().area, Dpi());
  }
  void PressButton(const gui::Form& form, const std::string& control) {
    const gui::Rect button = AreaOf(form, control);
    Click(OnlyWindow(form.Layout().name), button.left + button.width / 2,
          button.top + button.height / 2);
  }
  int CaptionPixels() const { return static_cast<int>(std::lround(8.25 * Dpi() / 72)); }
  bool Shows(const Image& drawn, const std::string& text) const {
    return TextMismatch(drawn, text, ChineseFontFile(), CaptionPixels()) < kSameText;
  }

  std::optional<RegisteredEnvironment> environment_;
  TempDir dir_;
  TempDir scratch_;
  std::thread command_;
  ToolRun run_{-1, "", ""};
};

TEST_F(CheckWindowsTest, FailedCheckShowsItsErrorsUntilTheUserClosesTheList) {
  CreateSqliteFile(dir_ / "result.db", kSampleResultTable);
  StartCheck(kFaultySample);
  windows::ShowErrInfoForm layout;
  gui::Rect list = AreaOf(layout, "List1");
  list = {list.left + 4, list.top + 4, list.width - 8, list.height - 8};
  Image shown;
  WaitUntil(
      [&] {
        if (VisibleWindows("ShowErrInfoForm").empty()) return false;
        shown = Screenshot(OnlyWindow("ShowErrInfoForm")).Crop(list);
        return shown.InkLines().size() == kFaultyTexts.size();
      },
      "the error list with three rows");
  EXPECT_TRUE(VisibleWindows("MessageForm").empty()) << "the progress window goes first";
  const std::vector<gui::Rect> lines = shown.InkLines();
  for (size_t i = 0; i < lines.size() && i < kFaultyTexts.size(); ++i) {
    EXPECT_TRUE(Shows(shown.Crop(lines[i]), kFaultyTexts[i])) << kFaultyTexts[i];
  }
  PressButton(layout, "Command1");
  const ToolRun run = Finish();
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("[T] Lost: <00010>Lost<00011>\n"), std::string::npos) << run.out;
}

TEST_F(CheckWindowsTest, MatchingCheckLeavesTheProgressWindowWithItsLastText) {
  StartCheck(kMatchingSample);
  windows::MessageForm layout;
  WaitUntil(
      [&] {
        if (VisibleWindows("MessageForm").empty()) return false;
        return Shows(Screenshot(OnlyWindow("MessageForm")).Crop(AreaOf(layout, "lblMessage")),
                     "<00035>");
      },
      "the progress window with the provider found");
  EXPECT_EQ(WindowArea(OnlyWindow("MessageForm")),
            gui::ToPixels(layout.Layout().clientArea, Dpi()));
  EXPECT_EQ(WindowTitle(OnlyWindow("MessageForm")), "MessageForm");
  PressButton(layout, "btnClose");
  const ToolRun run = Finish();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(VisibleWindows("ShowErrInfoForm").empty());
}

TEST_F(CheckWindowsTest, ResultTableThatCannotBeReadShowsOneBoxBeforeTheList) {
  CreateSqliteFile(dir_ / "result.db", "CREATE TABLE Other (x);");
  BoxAnswerer answerer([](uint64_t box, const gui::Rect&) { PressKey(box, "Return"); });
  StartCheck(kFaultySample);
  WaitUntil([] { return !VisibleWindows("ShowErrInfoForm").empty(); }, "the error list");
  const std::vector<SeenBox> seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "<S00343>");
  windows::ShowErrInfoForm layout;
  PressButton(layout, "Command1");
  const ToolRun run = Finish();
  EXPECT_EQ(run.status, 3) << run.err;
}

// Each progress text is drawn as the check comes to it, although the check
// keeps the thread; a press on the button meanwhile waits for the check to
// end instead of closing the window under it.
TEST_F(CheckWindowsTest, ProgressWindowShowsEachTextWhileTheCheckRuns) {
  const std::string book = (dir_ / "regions.xlsx").string();
  const Command made = RunCommand(
      "/usr/bin/python3 -c 'import openpyxl, sys\n"
      "book = openpyxl.Workbook()\nbook.active.title = \"North\"\n"
      "book.create_sheet(\"Southwest\")\nbook.create_sheet(\"East\")\n"
      "for sheet in book: sheet.append([\"Amount\"]); sheet.append([1])\n"
      "book.save(sys.argv[1])' " +
      ShellQuoted(book));
  ASSERT_EQ(made.status, 0) << "python3-openpyxl makes the workbook";
  dir_.Write("system/ETLConfig.xml",
             "<ETL><fact OuterSourcetable=\"North\"/><fact OuterSourcetable=\"Southwest\"/>"
             "<fact OuterSourcetable=\"East\"/></ETL>");
  ScopedSetting system(Setting::SystemDirectory, (dir_ / "system").string());
  CreateSqliteFile(dir_ / "result.db", kSampleResultTable);

  windows::MessageForm& form = windows::MessageForm::Default();
  const gui::Rect label = AreaOf(form, "lblMessage");
  std::vector<std::string> texts;
  std::vector<Image> shots;
  Settings::Process().SetProgressCallback([&](const Progress& step) {
    if (step.text.empty()) return;
    texts.push_back(step.text);
    shots.push_back(Screenshot(OnlyWindow("MessageForm")).Crop(label));
    if (texts.size() == 1) PressButton(form, "btnClose");
  });
  auto object = MakeRef<entry::ZelvikDll>();
  const bool verdict = object->Zelvik(Result(), "S;Data Source=" + book, 2, "zh-CN");
  Settings::Process().SetProgressCallback(nullptr);
  EXPECT_TRUE(verdict);
  const std::vector<std::string> steps = {"<00034>", "<00035>", "<00036>North", "<00036>Southwest",
                                          "<00036>East"};
  ASSERT_EQ(texts, steps);
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(steps[i]);
    const double own = TextMismatch(shots[i], steps[i], ChineseFontFile(), CaptionPixels());
    EXPECT_LT(own, kSameText);
    for (size_t j = 0; j < steps.size(); ++j) {
      if (j != i) {
        EXPECT_LT(own, TextMismatch(shots[i], steps[j], ChineseFontFile(), CaptionPixels()))
            << steps[j];
      }
    }
  }
  // The press is handled once the host runs the event loop.
  EXPECT_TRUE(form.IsVisible());
  gui::RunUntilNoFormVisible();
  EXPECT_FALSE(form.IsLoaded());
}

TEST(CheckWithoutDisplayTest, ShowRunsHeadlessAndReturnsAtOnce) {
  RegisteredEnvironment environment;
  InstallEveryProvider();
  TempDir dir;
  CreateSqliteFile(dir / "source.db", kSampleOrders);
  dir.Write("system/ETLConfig.xml", kFaultySample);
  const ToolRun run =
      RunTool("ZELVIK_GUI= DISPLAY= " + environment.CommandPrefix(),
              {"check", "--result", "Provider=SQLite;Data Source=" + (dir / "result.db").string(),
               "--source", "S;Data Source=" + (dir / "source.db").string(), "--type", "1",
               "--system-dir", (dir / "system").string(), "--show"},
              dir);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("[T] Gone: <00010>Gone<00011>\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zelvik::test
