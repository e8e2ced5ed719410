/*
 * Drives forms and controls on the headless backend, which keeps windows and message boxes in
 * memory so that a test can read them back. SampleForm notes its load and click events, and the
 * tests compare these with what FindHeadlessWindow reports. Loading, showing and unloading are
 * separate steps: touching a control loads a form, Show makes it visible, and Unload drops its
 * window and changed values. Default forms, windows and message boxes are kept per thread, so
 * tests that use them clean up at their end.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/gui/Form.h"
#include "platform/gui/Headless.h"
#include "support/ErrorOf.h"
#include "support/ScopedSetting.h"

namespace zelvik::gui {
namespace {

// A form of the tests' own, with one control of each class.
class SampleForm : public Form {
 public:
  static constexpr std::string_view kFormName = "SampleForm";
  // Positions are left, top, width and height in twips, 1440 to the inch. At 96 dpi, 15 twips make
  // one pixel.
  SampleForm()
      : Form({"SampleForm",
              "Sample",
              {1440, 720, 2880, 1455},
              {
                  {"Caption", "KivFrmCaption", {}, "Sample", Font{"宋体", 8.25, 400, 134}},
                  {"Label", "KivLabel", {0, 0, 1440, 15}, "Label1", std::nullopt},
                  {"List", "KivListBox", {150, 300, 2000, 1000}, "", std::nullopt},
                  {"Button", "KivCommandButton", {30, 1200, 975, 375}, "确定", std::nullopt},
              }}) {}

  std::vector<std::string> events;

 protected:
  void OnLoad() override { events.push_back("load"); }
  // The button unloads the form from inside its own handler, so Click has to cope with a window
  // that is gone when the handler returns.
  void OnClick(std::string_view control) override {
    events.push_back("click " + std::string(control));
    if (control == "Button") Unload();
  }
};

TEST(FormTest, HeadlessWindowShowsTheStoredLayoutInPixelsAt96Dpi) {
  // Pixels are twips * dpi / 1440: 4260 * 96 / 1440 = 284, and 1455 * 120 / 1440 = 121.25, which
  // gives 121.
  static_assert(TwipsToPixels(1440, 96) == 96 && TwipsToPixels(4260, 96) == 284 &&
                TwipsToPixels(15, 96) == 1 && TwipsToPixels(1455, 120) == 121);
  SampleForm form;
  EXPECT_FALSE(FindHeadlessWindow("SampleForm"));
  form.Show();
  auto window = FindHeadlessWindow("SampleForm");
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->visible);
  EXPECT_EQ(window->clientArea, (Rect{96, 48, 192, 97}));
  // Fractions are cut, not rounded: the height of 1000 twips is 66.67 pixels and becomes 66.
  EXPECT_EQ(window->Control("List").area, (Rect{10, 20, 133, 66}));
  EXPECT_EQ(window->Control("Label").area, (Rect{0, 0, 96, 1}));
  EXPECT_EQ(window->Control("Button").caption, "确定");
  EXPECT_EQ(CurrentBackend().Dpi(), kHeadlessDpi);
}

TEST(FormTest, LoadShowAndUnloadFollowTheFormsLife) {
  SampleForm form;
  form.ControlNamed("Label").SetCaption("touched");
  // Touching a control loads its form without showing it.
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_FALSE(form.IsVisible());
  EXPECT_FALSE(FindHeadlessWindow("SampleForm")->visible);
  form.Show();
  // A second Show of a loaded form must not run OnLoad again, hence the single event below.
  form.Show();
  EXPECT_EQ(form.events, std::vector<std::string>{"load"});
  EXPECT_EQ(FindHeadlessWindow("SampleForm")->Control("Label").caption, "touched");

  form.Unload();
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_FALSE(form.IsVisible());
  EXPECT_FALSE(FindHeadlessWindow("SampleForm"));
  // The changed caption went with the window, so the control answers with the stored one.
  EXPECT_EQ(form.ControlNamed("Label").Caption(), "Label1");
  form.Show();
  EXPECT_EQ(form.events, (std::vector<std::string>{"load", "load"}));
  EXPECT_EQ(FindHeadlessWindow("SampleForm")->Control("Label").caption, "Label1");
}

TEST(FormTest, ControlsAreLateBoundAndButtonsRunTheirHandler) {
  SampleForm form;
  form.Show();
  Control& list = form.ControlNamed("List");
  Variant first("first");
  list.Invoke(control_member::AddItem, InvokeKind::Method, {&first, 1});
  // The same member as above, this time found by name and in another case.
  com::CallByName(list, "additem", {Variant("second")});
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(com::GetProperty(list, "ListCount").ToInt32(), 2);
  EXPECT_EQ(FindHeadlessWindow("SampleForm")->Control("List").items, list.Items());
  list.Invoke(control_member::Clear, InvokeKind::Method, {});
  EXPECT_TRUE(FindHeadlessWindow("SampleForm")->Control("List").items.empty());

  Control& label = form.ControlNamed("Label");
  com::PutProperty(label, "Caption", Variant("by name"));
  EXPECT_EQ(label.Invoke(control_member::Caption, InvokeKind::PropertyGet, {}).ToText(), "by name");
  // Members depend on the class of the control: a label has no AddItem, so its name is unknown
  // there.
  EXPECT_EQ(test::ErrorNumberOf([&] { com::CallByName(label, "AddItem", {Variant("x")}); }),
            errc::UnknownName);

  form.Click("Button");
  EXPECT_FALSE(form.IsLoaded());
  // The events live in the C++ object and not in the window, so they can still be read after the
  // click has unloaded the form.
  EXPECT_EQ(form.events.back(), "click Button");
  EXPECT_EQ(test::ErrorNumberOf([&] { form.Click("Nothing"); }), errc::ItemNotFound);
  // Without a display there is nothing to wait for.
  form.Show();
  DrawNow();
  RunUntilNoFormVisible();
  EXPECT_TRUE(form.IsVisible());
}

TEST(FormTest, OneDefaultInstancePerFormAndThread) {
  SampleForm& form = DefaultInstance<SampleForm>();
  EXPECT_EQ(&DefaultInstance<SampleForm>(), &form);
  form.Show();
  // Both flags start as true, so the test fails if the thread does not set them.
  bool otherLoaded = true;
  bool otherWindow = true;
  const SampleForm* other = nullptr;
  std::thread([&] {
    other = &DefaultInstance<SampleForm>();
    otherLoaded = other->IsLoaded();
    otherWindow = FindHeadlessWindow("SampleForm").has_value();
  }).join();
  // Outside the thread just the address is compared. The other thread's form is not touched after
  // the join.
  EXPECT_NE(other, &form);
  EXPECT_FALSE(otherLoaded);
  EXPECT_FALSE(otherWindow);
  EXPECT_TRUE(FindHeadlessWindow("SampleForm"));
  // The default instance outlives this test, so its window has to be closed for the tests that
  // follow on this thread.
  form.Unload();
}

TEST(FormTest, MessageBoxesAreKeptPerThreadAndWrittenToStandardError) {
  ForgetHeadlessMessageBoxes();
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShowMessageBox("无法打开", 16, "标题"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "标题: 无法打开\n");
  // Starts with one box, so an empty vector afterwards proves that the thread saw a list of its
  // own.
  std::vector<HeadlessMessageBox> elsewhere{{"x", 0, "y"}};
  std::thread([&] { elsewhere = HeadlessMessageBoxes(); }).join();
  EXPECT_TRUE(elsewhere.empty());
  EXPECT_EQ(HeadlessMessageBoxes(), (std::vector<HeadlessMessageBox>{{"无法打开", 16, "标题"}}));
  ForgetHeadlessMessageBoxes();
  EXPECT_TRUE(HeadlessMessageBoxes().empty());
}

// A style is a sum of button set, icon and default button, the last in steps of 256. The results
// are the Windows codes: 1 OK, 2 cancel, 3 abort, 7 no. For 4 | 32 | 256 the second of yes/no is
// the default, which gives 7.
TEST(FormTest, HeadlessMessageBoxIsAnsweredWithTheStylesDefaultButton) {
  struct Case {
    int32_t style;
    int32_t result;
  };
  const Case cases[] = {
      {16, 1},            // OK alone, with the error icon
      {4 | 32 | 256, 7},  // yes/no, the second (no) the default
      {3 | 512, 2},       // yes/no/cancel, the third (cancel)
      {2 | 768, 3},       // abort/retry/ignore has no fourth: the first
      {7, 1},             // a button set Windows does not know: OK alone
  };
  testing::internal::CaptureStderr();
  for (const Case& c : cases) EXPECT_EQ(ShowMessageBox("p", c.style, "t"), c.result) << c.style;
  testing::internal::GetCapturedStderr();
  ForgetHeadlessMessageBoxes();
}

TEST(FormTest, BackendIsChosenByTheSetting) {
  {
    // Limited to the inner block, so the old value is back before the second setting is made.
    test::ScopedSetting named(Setting::WindowBackend, "headless");
    EXPECT_EQ(CurrentBackend().Name(), "headless");
  }
  test::ScopedSetting unknown(Setting::WindowBackend, "holographic");
  Error error = test::ErrorOf([] { CurrentBackend(); });
  EXPECT_EQ(error.Number(), errc::InvalidArgument);
  EXPECT_NE(error.Description().find("'holographic'"), std::string::npos) << error.Description();
  EXPECT_NE(error.Description().find("headless"), std::string::npos);
  SampleForm form;
  // Building the form needs no backend, but showing it does. A failed Show must not leave the form
  // marked as loaded.
  EXPECT_THROW(form.Show(), Error);
  EXPECT_FALSE(form.IsLoaded());
}

}  // namespace
}  // namespace zelvik::gui
