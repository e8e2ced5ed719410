#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Layout.h"
#include "support/Image.h"
#include "support/RunTool.h"
#include "support/ScopedEnv.h"
#include "support/ScopedSetting.h"

namespace zelvik::test {

// The X display that scripts/test starts for the window tests
// (ZELVIK_TEST_DISPLAY), or empty when there is none.
std::string TestDisplay();
inline constexpr const char* kNoTestDisplay =
    "no X display for window tests: scripts/test starts Xvfb and sets ZELVIK_TEST_DISPLAY";

// For a scope: DISPLAY names the test display and windows use FLTK.
class OnTestDisplay {
 public:
  OnTestDisplay();

 private:
  ScopedEnv display_;
  ScopedSetting backend_;
};

// The fixture of tests that show windows: they skip without the test
// display, and have it with FLTK, the marked catalogue and its dpi.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  bool OnDisplay() const { return display_.has_value(); }
  int Dpi() const { return dpi_; }

 private:
  std::optional<OnTestDisplay> display_;
  int dpi_ = 0;
};

// What the display says of itself and of its windows, as seen from
// outside the process that shows them.
int DisplayDpi();
// The visible windows whose class (WM_CLASS) is `className`; a form's
// window has the form's name.
std::vector<uint64_t> VisibleWindows(const std::string& className);
// The one visible window of the class; fails the test unless there is one.
uint64_t OnlyWindow(const std::string& className);
// Position on the screen and size of the window's inside.
gui::Rect WindowArea(uint64_t window);
std::string WindowTitle(uint64_t window);
// A property as xprop prints it: "WM_NAME(STRING) = \"...\"".
std::string WindowProperty(uint64_t window, const std::string& name);
// Whether the window names another as its owner (WM_TRANSIENT_FOR).
bool HasOwner(uint64_t window);
Image Screenshot(uint64_t window);

// A press and release of the left button at a point of the window, or a key,
// sent to the server as a user's would be.
void Click(uint64_t window, int x, int y);
void PressKey(uint64_t window, const std::string& key);

// Waits, a little at a time and twenty seconds at the most, until `done`
// holds, for what another process shows; fails the test with `what` when
// it never does.
bool WaitUntil(const std::function<bool()>& done, const std::string& what);

// The font file that fontconfig gives for Chinese sans-serif text, which the
// window tests take as the reference for how captions must look.
std::filesystem::path ChineseFontFile();

}  // namespace zelvik::test
