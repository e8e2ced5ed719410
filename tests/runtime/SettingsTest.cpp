#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/ScopedSetting.h"
#include "zelvik/Settings.h"

namespace zelvik {
namespace {

TEST(SettingsTest, OverrideThenEnvironmentThenDefaultAndEmptyCountsAsNotGiven) {
  struct Case {
    Setting setting;
    const char* fallback;
  };
  const Case cases[] = {
      {Setting::RegistryDirectory, "/var/lib/zelvik/registry"},
      {Setting::SystemDirectory, "/etc/zelvik"},
      {Setting::MessagesDirectory, ""},
      {Setting::ReaderProgram, ""},
      {Setting::ReaderTimeLimit, ""},
      {Setting::SqlServerOdbcDriver, "FreeTDS"},
      {Setting::WindowBackend, ""},
      {Setting::MessageLanguage, "zh-CN"},
      {Setting::StatementTimeLimit, ""},
      {Setting::StatementMemoryLimit, ""},
  };
  Settings& settings = Settings::Process();
  for (const Case& c : cases) {
    const char* variable = Settings::EnvironmentVariable(c.setting);
    SCOPED_TRACE(variable);
    test::ScopedEnv unset(variable, std::nullopt);
    EXPECT_EQ(settings.Get(c.setting), c.fallback);
    test::ScopedEnv empty(variable, "");
    EXPECT_EQ(settings.Get(c.setting), c.fallback);
    test::ScopedEnv set(variable, "from-environment");
    EXPECT_EQ(settings.Get(c.setting), "from-environment");
    {
      test::ScopedSetting given(c.setting, "given");
      EXPECT_EQ(settings.Get(c.setting), "given");
      test::ScopedSetting blank(c.setting, "");
      EXPECT_EQ(settings.Get(c.setting), "from-environment");
    }
    EXPECT_EQ(settings.OverrideOf(c.setting), std::nullopt);
  }
}

TEST(SettingsTest, OverridesHoldForEveryThread) {
  test::ScopedSetting given(Setting::SystemDirectory, "/srv/given");
  std::string seen;
  std::thread([&] { seen = Settings::Process().Get(Setting::SystemDirectory); }).join();
  EXPECT_EQ(seen, "/srv/given");
}

Progress Step(std::string text, std::string item = {}, int32_t index = 0, int32_t count = 0) {
  Progress step;
  step.text = std::move(text);
  step.item = std::move(item);
  step.index = index;
  step.count = count;
  return step;
}

TEST(SettingsTest, ProgressReachesTheListenerOnTheReportingThreadAndItsFailureIsDropped) {
  Settings& settings = Settings::Process();
  EXPECT_FALSE(settings.HasProgressCallback());
  settings.ReportProgress(Step("nobody listens"));

  std::vector<std::string> heard;
  std::thread::id listenerThread;
  settings.SetProgressCallback([&](const Progress& step) {
    heard.push_back(step.text + "|" + step.item + "|" + std::to_string(step.index) + "/" +
                    std::to_string(step.count));
    listenerThread = std::this_thread::get_id();
    if (step.text == "fail") throw std::runtime_error("listener failed");
  });
  EXPECT_TRUE(settings.HasProgressCallback());
  std::thread::id reporter;
  std::thread([&] {
    reporter = std::this_thread::get_id();
    settings.ReportProgress(Step("", "Orders", 2, 5));
  }).join();
  EXPECT_EQ(listenerThread, reporter);
  EXPECT_NO_THROW(settings.ReportProgress(Step("fail")));
  settings.SetProgressCallback(nullptr);
  settings.ReportProgress(Step("after"));
  EXPECT_EQ(heard, (std::vector<std::string>{"|Orders|2/5", "fail||0/0"}));
}

}  // namespace
}  // namespace zelvik
