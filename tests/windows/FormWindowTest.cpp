#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/Backend.h"
#include "platform/text/Unicode.h"
#include "support/ErrorOf.h"
#include "support/RegisteredEnvironment.h"
#include "support/Screen.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "support/modGlobal.h"
#include "windows/MessageForm.h"
#include "windows/ShowErrInfoForm.h"

namespace zelvik::test {
namespace {

using windows::MessageForm;
using windows::ShowErrInfoForm;

constexpr const char* kTable =
    "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, ColumnName TEXT,"
    " ErrInfo TEXT);";

class FormWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    if (!OnDisplay()) return;
    MessageForm::Default().Unload();
    ShowErrInfoForm::Default().Unload();
  }

  gui::Rect AreaOf(const gui::Form& form, const std::string& control) const {
    return gui::ToPixels(form.ControlNamed(control).Layout().area, Dpi());
  }
  // 8.25 points, the stored size, at the display's dpi.
  int CaptionPixels() const { return static_cast<int>(std::lround(8.25 * Dpi() / 72)); }
  // The error list of a result database holding these rows.
  ShowErrInfoForm& ShowErrorsOf(const std::vector<std::string>& rows) {
    std::string script = kTable;
    for (const std::string& row : rows) {
      script += "INSERT INTO Zelvik_ErrInfo (ErrInfo) VALUES ('" + row + "');";
    }
    CreateSqliteFile(dir_ / "result.db", script);
    support::SetResultConnectionString("Provider=SQLite;Data Source=" +
                                       (dir_ / "result.db").string());
    ShowErrInfoForm& form = ShowErrInfoForm::Default();
    form.ShowErrors();
    return form;
  }

  TempDir dir_;
};

// `drawn` shows the wanted one of the candidate texts: it differs little
// from it, and less than from any other.
void ExpectShows(const Image& drawn, const std::vector<std::string>& candidates, size_t wanted,
                 int pixels) {
  SCOPED_TRACE(candidates.at(wanted));
  std::vector<double> mismatch;
  mismatch.reserve(candidates.size());
  for (const std::string& text : candidates) {
    mismatch.push_back(TextMismatch(drawn, text, ChineseFontFile(), pixels));
  }
  EXPECT_LT(mismatch[wanted], kSameText);
  for (size_t i = 0; i < mismatch.size(); ++i) {
    if (i != wanted) {
      EXPECT_LT(mismatch[wanted], mismatch[i]) << "candidate " << i;
    }
  }
}

// Both at once, modeless, neither owning the other.
TEST_F(FormWindowTest, WindowsAppearWithTheStoredSizeAndCaptionAtTheDisplaysDpi) {
  EXPECT_EQ(gui::CurrentBackend().Name(), "fltk");
  EXPECT_EQ(gui::CurrentBackend().Dpi(), Dpi());
  MessageForm& progress = MessageForm::Default();
  progress.Show();
  ShowErrInfoForm& errors = ShowErrorsOf({});
  for (const gui::Form* form : std::vector<const gui::Form*>{&progress, &errors}) {
    SCOPED_TRACE(form->Layout().name);
    const uint64_t window = OnlyWindow(form->Layout().name);
    EXPECT_EQ(WindowArea(window), gui::ToPixels(form->Layout().clientArea, Dpi()));
    EXPECT_EQ(WindowTitle(window), form->Layout().caption);
    EXPECT_FALSE(HasOwner(window));
  }
  EXPECT_EQ(WindowTitle(OnlyWindow("ShowErrInfoForm")), "错误信息");
  // WM_NAME typed as the text it holds, for window managers that read only it.
  const std::string name = WindowProperty(OnlyWindow("ShowErrInfoForm"), "WM_NAME");
  EXPECT_TRUE(name == "WM_NAME(COMPOUND_TEXT) = \"错误信息\"" ||
              name == "WM_NAME(UTF8_STRING) = \"错误信息\"")
      << name;
}

// FLTK serves one thread: the one that opened the display.
TEST_F(FormWindowTest, OtherThreadsGetHeadlessWindows) {
  MessageForm::Default().Show();
  std::string forced;
  std::string chosen;
  std::thread([&] {
    forced = ErrorOf([] { gui::CurrentBackend(); }).Description();
    ScopedSetting automatic(Setting::WindowBackend, std::nullopt);
    ScopedEnv unset("ZELVIK_GUI", std::nullopt);
    chosen = gui::CurrentBackend().Name();
    MessageForm::Default().Show();
  }).join();
  EXPECT_NE(forced.find("belong to the thread that opened it"), std::string::npos) << forced;
  EXPECT_EQ(chosen, "headless");
  EXPECT_EQ(VisibleWindows("MessageForm").size(), 1u);
}

TEST_F(FormWindowTest, ChineseCaptionsAreDrawnWithAChineseFont) {
  MessageForm& form = MessageForm::Default();
  form.Show();
  gui::Rect button = AreaOf(form, "btnClose");
  // Inside the button's frame.
  button = {button.left + 4, button.top + 4, button.width - 8, button.height - 8};
  const Image drawn = Screenshot(OnlyWindow("MessageForm")).Crop(button);
  EXPECT_LT(TextMismatch(drawn, "确定", ChineseFontFile(), CaptionPixels()), kSameText);
  // What a font without Chinese draws instead, two empty boxes, is no match.
  const gui::Rect ink = drawn.InkBounds();
  const Image boxes = Image::Boxes(2, ink.width, ink.height);
  EXPECT_GT(InkMismatch(boxes, drawn.Crop(ink).Ink()), kSameText);
}

TEST_F(FormWindowTest, EachProgressTextIsDrawnWhenSetWithoutAnEventLoop) {
  MessageForm& form = MessageForm::Default();
  form.Show();
  const uint64_t window = OnlyWindow("MessageForm");
  // "@" starts a drawn symbol in FLTK's labels and must stay a letter.
  const std::vector<std::string> texts = {"正在检查数据源", "检查 Sheet1$ 第 2 个，共 5 个",
                                          "a@b 合计"};
  for (size_t i = 0; i < texts.size(); ++i) {
    windows::ShowProgressText(texts[i]);
    const Image label = Screenshot(window).Crop(AreaOf(form, "lblMessage"));
    ExpectShows(label, texts, i, CaptionPixels());
  }
}

// Chinese has no blanks to break a line at: the text goes on, character by
// character, on the next line rather than past the label's edge.
TEST_F(FormWindowTest, LongChineseProgressTextGoesOnOnTheNextLine) {
  MessageForm& form = MessageForm::Default();
  form.Show();
  const std::u16string text =
      u"当前计算机上没有检测到读取电子表格数据源所需的访问组件，请安装电子表格引擎！";
  windows::ShowProgressText(text::Utf8FromUtf16(text));
  const gui::Rect area = AreaOf(form, "lblMessage");
  const Image label = Screenshot(OnlyWindow("MessageForm")).Crop(area);
  const std::vector<gui::Rect> lines = label.InkLines();
  ASSERT_EQ(lines.size(), 2u);
  // Where the first line ends: the prefix it shows best.
  auto piece = [&](size_t from, size_t to) {
    return text::Utf8FromUtf16(text.substr(from, to - from));
  };
  size_t split = 0;
  double best = 1;
  for (size_t end = 1; end < text.size(); ++end) {
    const double mismatch =
        TextMismatch(label.Crop(lines[0]), piece(0, end), ChineseFontFile(), CaptionPixels());
    if (mismatch < best) {
      best = mismatch;
      split = end;
    }
  }
  EXPECT_LT(best, kSameText);
  EXPECT_LT(TextMismatch(label.Crop(lines[1]), piece(split, text.size()), ChineseFontFile(),
                         CaptionPixels()),
            kSameText)
      << "the first line ends after " << split << " characters";
  EXPECT_LE(lines[0].left + lines[0].width, area.width);
}

TEST_F(FormWindowTest, ErrorListShowsTheStoredRowsInOrder) {
  const std::vector<std::string> rows = {"数据源中的表 Orders 不存在！", "@Region 列缺失",
                                         "表 Customers 的列 Name 中存在空值！"};
  ShowErrInfoForm& form = ShowErrorsOf(rows);
  gui::Rect list = AreaOf(form, "List1");
  list = {list.left + 4, list.top + 4, list.width - 8, list.height - 8};
  const Image shown = Screenshot(OnlyWindow("ShowErrInfoForm")).Crop(list);
  const std::vector<gui::Rect> lines = shown.InkLines();
  ASSERT_EQ(lines.size(), rows.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    ExpectShows(shown.Crop(lines[i]), rows, i, CaptionPixels());
  }
}

struct PressCase {
  const char* form;
  const char* button;
};

class ButtonPressTest : public FormWindowTest, public testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPressTest, PressSentByTheServerUnloadsTheForm) {
  gui::Form& form = std::string(GetParam().form) == "MessageForm"
                        ? static_cast<gui::Form&>(MessageForm::Default())
                        : ShowErrorsOf({"x"});
  form.Show();
  const gui::Rect button = AreaOf(form, GetParam().button);
  Click(OnlyWindow(GetParam().form), button.left + button.width / 2,
        button.top + button.height / 2);
  gui::RunUntilNoFormVisible();
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_TRUE(VisibleWindows(GetParam().form).empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, ButtonPressTest,
                         testing::Values(PressCase{"MessageForm", "btnClose"},
                                         PressCase{"ShowErrInfoForm", "Command1"}),
                         [](const testing::TestParamInfo<PressCase>& info) {
                           return std::string(info.param.form);
                         });

}  // namespace
}  // namespace zelvik::test
