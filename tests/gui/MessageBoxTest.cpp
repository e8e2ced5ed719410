#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/Backend.h"
#include "platform/gui/MessageBoxStyle.h"
#include "support/BoxAnswerer.h"
#include "support/RegisteredEnvironment.h"
#include "support/Screen.h"
#include "support/modGlobal.h"
#include "windows/ShowErrInfoForm.h"

namespace zelvik::test {
namespace {

class MessageBoxTest : public WindowTest {
 protected:
  void TearDown() override {
    if (OnDisplay()) windows::ShowErrInfoForm::Default().Unload();
  }
};

enum class Hue { Grey, Red, Blue, Yellow };

Hue HueOf(const Color& color) {
  if (color.red > color.blue + 60 && color.green > color.blue + 60) return Hue::Yellow;
  if (color.red > color.green + 40 && color.red > color.blue + 40) return Hue::Red;
  if (color.blue > color.red + 40) return Hue::Blue;
  return Hue::Grey;
}

struct StyleCase {
  const char* name;
  int32_t style;
  std::vector<std::string> captions;
  Hue icon;
  // Which button is clicked, or the key pressed when empty.
  int clicked;
  std::string key;
  int32_t result;

  friend void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }
};

class MessageBoxStyleTest : public MessageBoxTest, public testing::WithParamInterface<StyleCase> {};

TEST_P(MessageBoxStyleTest, ShowsTheStylesIconAndButtonsAndGivesTheUsersAnswer) {
  const StyleCase& c = GetParam();
  const size_t count = c.captions.size();
  const int dpi = Dpi();
  BoxAnswerer answerer([&](uint64_t box, const gui::Rect& area) {
    if (c.clicked < 0) {
      PressKey(box, c.key);
      return;
    }
    const gui::Rect button = gui::MessageBoxButtonArea(static_cast<size_t>(c.clicked), count,
                                                       area.width, area.height, dpi);
    Click(box, button.left + button.width / 2, button.top + button.height / 2);
  });
  const int32_t result =
      support::ShowMessageBox("无法打开结果数据库", c.style, "结果数据库", "", 0);
  const std::vector<SeenBox> seen = answerer.Seen();
  EXPECT_EQ(result, c.result);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "结果数据库");
  const gui::Rect icon = gui::MessageBoxIconArea(dpi);
  EXPECT_EQ(HueOf(seen[0].shot.Crop(icon).Average()), c.icon);
  const int pixels = 12 * dpi / 96;
  for (size_t i = 0; i < count; ++i) {
    gui::Rect button =
        gui::MessageBoxButtonArea(i, count, seen[0].area.width, seen[0].area.height, dpi);
    button = {button.left + 4, button.top + 4, button.width - 8, button.height - 8};
    EXPECT_LT(TextMismatch(seen[0].shot.Crop(button), c.captions[i], ChineseFontFile(), pixels),
              kSameText)
        << "button " << i;
  }
  // Nothing beside the buttons' row.
  const gui::Rect first =
      gui::MessageBoxButtonArea(0, count, seen[0].area.width, seen[0].area.height, dpi);
  EXPECT_EQ(seen[0].shot.Crop({0, first.top, first.left - 2, first.height}).InkBounds().width, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxStyleTest,
    testing::Values(
        StyleCase{"ErrorOk", 16, {"确定"}, Hue::Red, 0, "", 1},
        StyleCase{"QuestionYesNoClickedNo", 4 | 32, {"是", "否"}, Hue::Blue, 1, "", 7},
        StyleCase{
            "WarningYesNoCancelClickedCancel", 3 | 48, {"是", "否", "取消"}, Hue::Yellow, 2, "", 2},
        StyleCase{"InformationAbortRetryIgnoreClickedRetry",
                  2 | 64,
                  {"中止", "重试", "忽略"},
                  Hue::Blue,
                  1,
                  "",
                  4},
        StyleCase{"PlainOkCancelEnterTakesTheSecondAsDefault",
                  1 | 256,
                  {"确定", "取消"},
                  Hue::Grey,
                  -1,
                  "Return",
                  2},
        StyleCase{"OkAloneEscapeClosesIt", 0, {"确定"}, Hue::Grey, -1, "Escape", 1}),
    [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

TEST_F(MessageBoxTest, ErrorListOfAResultDatabaseThatDoesNotOpenShowsOneBox) {
  BoxAnswerer answerer([&](uint64_t box, const gui::Rect&) { PressKey(box, "Return"); });
  support::SetResultConnectionString("Provider=SQLite;Data Source=/nonexistent/zelvik/result.db");
  windows::ShowErrInfoForm& form = windows::ShowErrInfoForm::Default();
  form.ShowErrors();
  const std::vector<SeenBox> seen = answerer.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, "<S00343>");
  EXPECT_EQ(HueOf(seen[0].shot.Crop(gui::MessageBoxIconArea(Dpi())).Average()), Hue::Red);
  EXPECT_TRUE(form.IsVisible());
  EXPECT_TRUE(form.List1.Items().empty());
}

}  // namespace
}  // namespace zelvik::test
