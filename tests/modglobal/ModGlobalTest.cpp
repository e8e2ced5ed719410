#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/gui/Headless.h"
#include "support/RegisteredEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/TempDir.h"
#include "support/modGlobal.h"
#include "zelvik/Error.h"

namespace zelvik::support {
namespace {

// The service is kept per thread; each case starts on a thread of its own.
void OnFreshThread(const std::function<void()>& body) { std::thread(body).join(); }

TEST(ModGlobalTest, ArgumentArrayHasTwoEmptyElementsOrTheValuesFromOne) {
  Variant none = BuildArgumentArray({});
  EXPECT_EQ(none.AsArray().lowerBound, 0);
  EXPECT_EQ(none.AsArray().UpperBound(), 1);
  EXPECT_TRUE(none.AsArray().At(0).IsEmpty());
  EXPECT_TRUE(none.AsArray().At(1).IsEmpty());

  Variant two = BuildArgumentArray({Variant("a"), Variant("b")});
  EXPECT_EQ(two.AsArray().lowerBound, 1);
  EXPECT_EQ(two.AsArray().UpperBound(), 2);
  EXPECT_EQ(two.AsArray().At(1).ToText(), "a");
  EXPECT_EQ(two.AsArray().At(2).ToText(), "b");
}

TEST(ModGlobalTest, LooksTextsUpAndGivesEmptyTextForAMissingKey) {
  test::RegisteredEnvironment environment;
  OnFreshThread([] {
    EXPECT_EQ(GetResString("Morv.Plav.Drenk.Zelvik.00010"), "<00010>");
    EXPECT_EQ(GetResString("Morv.Plav.Drenk.Sorvane.00099"), "<S00099>");
    EXPECT_EQ(GetResString("Morv.Plav.Drenk.Zelvik.99999"), "");
    std::string joined = GetResString("Morv.Plav.Drenk.Zelvik.00010") + "Orders" +
                         GetResString("Morv.Plav.Drenk.Zelvik.00011");
    EXPECT_EQ(joined, "<00010>Orders<00011>");
  });
}

TEST(ModGlobalTest, FillsValuesAndAlwaysUsesChinese) {
  test::TempDir catalogue;
  catalogue.Write("zh-CN.txt", "K=%1 与 %2\nPlain=甲%1乙\n");
  catalogue.Write("en-US.txt", "K=%1 and %2\nPlain=A%1B\n");
  test::RegisteredEnvironment environment(catalogue.Path());
  OnFreshThread([] {
    EXPECT_EQ(GetResString("K", {Variant("a"), Variant(int32_t{2})}), "a 与 2");
    // Without values the text's %1 meets an empty element.
    EXPECT_EQ(GetResString("Plain"), "甲乙");
  });
}

TEST(ModGlobalTest, InitialisesOncePerThreadAndRetriesAfterAFailure) {
  test::TempDir registry;
  test::ScopedSetting registrySetting(Setting::RegistryDirectory, registry.Path().string());
  test::ScopedSetting messagesSetting(Setting::MessagesDirectory,
                                      test::MarkedCatalogueDirectory().string());
  OnFreshThread([] {
    try {
      GetResString("Morv.Plav.Drenk.Zelvik.00001");
      ADD_FAILURE() << "the service cannot exist before it is registered";
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), errc::ClassNotRegistered);
    }
    test::RegisterModule(test::MakerModulePath());
    EXPECT_EQ(GetResString("Morv.Plav.Drenk.Zelvik.00001"), "<00001>");
    // Once made, the thread's service no longer needs the registry.
    test::UnregisterModule(test::MakerModulePath());
    EXPECT_EQ(GetResString("Morv.Plav.Drenk.Zelvik.00002"), "<00002>");
  });
  OnFreshThread([] {
    EXPECT_THROW(GetResString("Morv.Plav.Drenk.Zelvik.00001"), Error)
        << "another thread builds its own service";
  });
}

TEST(ModGlobalTest, MessageBoxGoesToTheMakersComponent) {
  test::RegisteredEnvironment environment;
  OnFreshThread([] {
    testing::internal::CaptureStderr();
    int32_t first = ShowMessageBox("无法打开", 16, "<S00343>", "", 0);
    int32_t second = ShowMessageBox("again", 16, "t", "", 0);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(written, "<S00343>: 无法打开\nt: again\n");
    // The maker's module shows them through the library's own window layer.
    EXPECT_EQ(gui::HeadlessMessageBoxes(), (std::vector<gui::HeadlessMessageBox>{
                                               {"无法打开", 16, "<S00343>"}, {"again", 16, "t"}}));
  });
}

TEST(ModGlobalTest, ResultConnectionStringBelongsToTheThread) {
  SetResultConnectionString("Provider=SQLite;Data Source=/tmp/r.db");
  OnFreshThread([] { EXPECT_EQ(ResultConnectionString(), ""); });
  EXPECT_EQ(ResultConnectionString(), "Provider=SQLite;Data Source=/tmp/r.db");
}

TEST(ModGlobalTest, MarkedCatalogueHelperServesTheWholeProcess) {
  test::UseMarkedCatalogue();
  EXPECT_EQ(GetResString("Morv.Plav.Drenk.Zelvik.00042"), "<00042>");
  OnFreshThread([] { EXPECT_EQ(GetResString("Morv.Plav.Drenk.Zelvik.00025"), "<00025>"); });
}

}  // namespace
}  // namespace zelvik::support
