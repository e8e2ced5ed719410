#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/Screen.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"

namespace zelvik::test {
namespace {

// A display number that nothing serves.
constexpr const char* kDeadDisplay = ":1999";

struct Loaded {
  Command run;
  bool x11 = false;
  bool fltk = false;
};

// Runs a command with DISPLAY and ZELVIK_GUI as given (unset for nullopt)
// and notes whether the loader brought X11 or FLTK in.
Loaded RunWatchingLibraries(const std::string& command, const std::optional<std::string>& display,
                            const std::optional<std::string>& gui) {
  std::string prefix = "env -u DISPLAY -u ZELVIK_GUI ";
  if (display) prefix += "DISPLAY=" + ShellQuoted(*display) + " ";
  if (gui) prefix += "ZELVIK_GUI=" + ShellQuoted(*gui) + " ";
  TempDir scratch;
  const std::string log = (scratch / "ld").string();
  Loaded loaded;
  loaded.run =
      RunCommand(prefix + "LD_DEBUG=files LD_DEBUG_OUTPUT=" + ShellQuoted(log) + " " + command);
  // The loader writes one log per process: <log>.<pid>.
  const Command libraries =
      RunCommand("cat " + ShellQuoted(log) + ".* | grep -o 'file=lib[A-Za-z0-9]*' | sort -u");
  loaded.x11 = libraries.out.find("file=libX11\n") != std::string::npos;
  loaded.fltk = libraries.out.find("file=libfltk\n") != std::string::npos;
  return loaded;
}

struct ChoiceCase {
  const char* name;
  bool needsTestDisplay;
  std::optional<std::string> display;  // "test" for the test display
  std::optional<std::string> gui;
  std::string said;  // the start of what the probe prints
  bool loadsFltk;

  friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

class BackendChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(BackendChoiceTest, DisplayDecidesUnlessTheSettingDoes) {
  const ChoiceCase& c = GetParam();
  if (c.needsTestDisplay && TestDisplay().empty()) GTEST_SKIP() << kNoTestDisplay;
  std::optional<std::string> display = c.display;
  if (display == "test") display = TestDisplay();
  const Loaded probe = RunWatchingLibraries(ZELVIK_BACKEND_PROBE, display, c.gui);
  // FLTK ends a process that it cannot open a display for with status 1.
  EXPECT_EQ(probe.run.status, 0);
  EXPECT_EQ(probe.run.out.rfind(c.said, 0), 0u) << probe.run.out;
  EXPECT_EQ(probe.fltk, c.loadsFltk);
  EXPECT_EQ(probe.x11, c.loadsFltk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendChoiceTest,
    testing::Values(
        ChoiceCase{"NoDisplayIsHeadlessWithoutX11", false, std::nullopt, std::nullopt, "headless\n",
                   false},
        ChoiceCase{"DisplayThatDoesNotOpenIsHeadless", false, kDeadDisplay, std::nullopt,
                   "headless\n", true},
        ChoiceCase{"DisplayThatOpensIsFltk", true, "test", std::nullopt, "fltk\n", true},
        ChoiceCase{"HeadlessForcedOnADisplay", true, "test", "headless", "headless\n", false},
        ChoiceCase{"FltkForcedWithoutADisplayFailsClearly", false, kDeadDisplay, "fltk",
                   "error: the window backend 'fltk' cannot be used: cannot open the display "
                   "':1999'",
                   true},
        ChoiceCase{"FltkForcedWithDisplayUnsetFailsClearly", false, std::nullopt, "fltk",
                   "error: the window backend 'fltk' cannot be used: no display is set", false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(SilentCheckTest, LoadsNeitherX11NorFltkEvenWithADisplay) {
  if (TestDisplay().empty()) GTEST_SKIP() << kNoTestDisplay;
  RegisteredEnvironment environment;
  InstallEveryProvider();
  TempDir dir;
  CreateSqliteFile(dir / "source.db", kSampleOrders);
  dir.Write("system/ETLConfig.xml", kFaultySample);
  const Loaded check = RunWatchingLibraries(
      environment.CommandPrefix() + ShellQuoted(ZELVIK_TOOL) + " check --result " +
          ShellQuoted("Provider=SQLite;Data Source=" + (dir / "result.db").string()) +
          " --source " + ShellQuoted("S;Data Source=" + (dir / "source.db").string()) +
          " --type 1 --system-dir " + ShellQuoted((dir / "system").string()) + " >/dev/null",
      TestDisplay(), std::nullopt);
  EXPECT_EQ(check.run.status, 1);
  EXPECT_FALSE(check.x11);
  EXPECT_FALSE(check.fltk);
}

}  // namespace
}  // namespace zelvik::test
