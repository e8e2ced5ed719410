#include "support/Screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/RegisteredEnvironment.h"
#include "support/TempDir.h"

namespace zelvik::test {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string Id(uint64_t window) { return std::to_string(window); }

}  // namespace

std::string TestDisplay() {
  const char* display = std::getenv("ZELVIK_TEST_DISPLAY");
  return display != nullptr ? display : "";
}

OnTestDisplay::OnTestDisplay()
    : display_("DISPLAY", TestDisplay()), backend_(Setting::WindowBackend, "fltk") {}

void WindowTest::SetUp() {
  if (TestDisplay().empty()) GTEST_SKIP() << kNoTestDisplay;
  UseMarkedCatalogue();
  display_.emplace();
  dpi_ = DisplayDpi();
  ASSERT_GT(dpi_, 0);
}

int DisplayDpi() {
  // "  resolution:    120x120 dots per inch"
  const Command info = RunCommand("xdpyinfo | grep resolution:");
  const size_t colon = info.out.find(':');
  EXPECT_NE(colon, std::string::npos) << "xdpyinfo said: " << info.out;
  return colon == std::string::npos ? 0 : std::atoi(info.out.c_str() + colon + 1);
}

std::vector<uint64_t> VisibleWindows(const std::string& className) {
  const Command found =
      RunCommand("xdotool search --onlyvisible --classname " + ShellQuoted("^" + className + "$"));
  std::vector<uint64_t> windows;
  std::istringstream lines(found.out);
  for (uint64_t window; lines >> window;) windows.push_back(window);
  return windows;
}

uint64_t OnlyWindow(const std::string& className) {
  const std::vector<uint64_t> windows = VisibleWindows(className);
  EXPECT_EQ(windows.size(), 1u) << "visible windows of class " << className;
  return windows.empty() ? 0 : windows.front();
}

gui::Rect WindowArea(uint64_t window) {
  // X=…, Y=…, WIDTH=…, HEIGHT=… one to a line.
  const Command shown = RunCommand("xdotool getwindowgeometry --shell " + Id(window));
  gui::Rect area;
  std::istringstream lines(shown.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") area.left = value;
    if (key == "Y") area.top = value;
    if (key == "WIDTH") area.width = value;
    if (key == "HEIGHT") area.height = value;
  }
  return area;
}

std::string WindowTitle(uint64_t window) {
  return Trimmed(RunCommand("xdotool getwindowname " + Id(window)).out);
}

std::string WindowProperty(uint64_t window, const std::string& name) {
  // In a UTF-8 locale xprop turns compound text into the letters it holds.
  return Trimmed(
      RunCommand("LC_ALL=C.UTF-8 xprop -id " + Id(window) + " " + ShellQuoted(name)).out);
}

bool HasOwner(uint64_t window) {
  // "WM_TRANSIENT_FOR(WINDOW): window id # 0x…", or "…:  not found."
  return RunCommand("xprop -id " + Id(window) + " WM_TRANSIENT_FOR").out.find("window id") !=
         std::string::npos;
}

Image Screenshot(uint64_t window) {
  TempDir scratch;
  const std::string file = (scratch / "shot.ppm").string();
  const Command taken =
      RunCommand("import -window " + Id(window) + " -depth 8 " + ShellQuoted("ppm:" + file));
  EXPECT_EQ(taken.status, 0) << "import could not take window " << window;
  return Image::ReadPpm(file);
}

void Click(uint64_t window, int x, int y) {
  const Command clicked = RunCommand("xdotool mousemove --window " + Id(window) + " " +
                                     std::to_string(x) + " " + std::to_string(y) + " click 1");
  EXPECT_EQ(clicked.status, 0);
}

void PressKey(uint64_t window, const std::string& key) {
  const Command pressed =
      RunCommand("xdotool mousemove --window " + Id(window) + " 2 2 key " + ShellQuoted(key));
  EXPECT_EQ(pressed.status, 0);
}

bool WaitUntil(const std::function<bool()>& done, const std::string& what) {
  // Generous: a sanitized build on a loaded machine of two cores may take
  // long to show a window, and only a window that never comes should fail.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "never came: " << what;
  return false;
}

std::filesystem::path ChineseFontFile() {
  return RunCommand("fc-match -f '%{file}' 'sans-serif:lang=zh-cn'").out;
}

}  // namespace zelvik::test
