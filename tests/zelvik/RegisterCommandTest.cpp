#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "support/ReadFile.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/ScopedEnv.h"
#include "support/ScopedSetting.h"
#include "support/TempDir.h"

namespace zelvik {
namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(ZELVIK_BINARY_DIR) / "tools/zelvik/zelvik";

// The built command with `arguments`, its standard error among its output.
test::Command RunTool(const std::string& arguments) {
  return test::RunCommand(test::ShellQuoted(kTool.string()) + " " + arguments + " 2>&1");
}

// Every directory and file below root, with the files' contents.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      entries[name + "/"] = "";
    } else {
      entries[name] = test::ReadFile(entry.path());
    }
  }
  return entries;
}

TEST(RegisterCommandTest, UnregisterLeavesTheRegistryAsItWas) {
  test::TempDir registry;
  // Someone else's keys, one of them a provider key register would write.
  registry.Write("HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/9.0/Excel/Path", "/opt/sheets");
  registry.Write("HKEY_CLASSES_ROOT/CLSID/{11111111-2222-3333-4444-555555555555}/@", "Other");
  registry.Write("HKEY_CLASSES_ROOT/Other.Thing/CLSID/@", "{11111111-2222-3333-4444-555555555555}");
  auto before = Snapshot(registry.Path());

  auto registered = RunTool("register --registry-dir '" + registry.Path().string() + "'");
  ASSERT_EQ(registered.status, 0) << registered.out;
  {
    test::ScopedSetting root(Setting::RegistryDirectory, registry.Path().string());
    using registry::HKEY_CLASSES_ROOT;
    using registry::HKEY_LOCAL_MACHINE;
    for (const char* progId : {"Zelvik.ZelvikDll", "Zelvik.ValidateDataSource",
                               "Harlune.Morv.Framework.Resource.ResourceServiceWrapper"}) {
      EXPECT_TRUE(registry::GetValue(HKEY_CLASSES_ROOT, std::string(progId) + "\\CLSID")) << progId;
    }
    // This build opens desktop database files and workbooks.
    EXPECT_TRUE(
        registry::KeyExists(HKEY_LOCAL_MACHINE, "software\\microsoft\\office\\9.0\\Access"));
    EXPECT_EQ(
        registry::GetValue(HKEY_LOCAL_MACHINE, "software\\microsoft\\office\\9.0\\Excel", "Path"),
        "/opt/sheets");
  }
  EXPECT_NE(Snapshot(registry.Path()), before);

  auto unregistered = RunTool("unregister --registry-dir '" + registry.Path().string() + "'");
  ASSERT_EQ(unregistered.status, 0) << unregistered.out;
  EXPECT_EQ(Snapshot(registry.Path()), before);
}

TEST(RegisterCommandTest, EmptyRegistryIsEmptyAgainAfterUnregister) {
  test::TempDir registry;
  test::ScopedEnv env("ZELVIK_REGISTRY_DIR", registry.Path().string());
  ASSERT_EQ(RunTool("register").status, 0);
  EXPECT_FALSE(fs::is_empty(registry.Path()));
  ASSERT_EQ(RunTool("unregister").status, 0);
  EXPECT_TRUE(fs::is_empty(registry.Path())) << Snapshot(registry.Path()).begin()->first;
}

// The registry names the modules that are loaded: whatever the umask, only
// its owner may write it.
TEST(RegisterCommandTest, WritesTheRegistryWithModesOfItsOwnWhateverTheUmask) {
  test::TempDir folder;
  const fs::path root = folder / "new/registry";
  // A key that someone made by hand, in a letter case of their own.
  const mode_t saved = umask(022);
  folder.Write("new/registry/HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/8.0/Word/@", "");
  umask(0);
  auto registered = RunTool("register --registry-dir '" + root.string() + "'");
  umask(saved);
  ASSERT_EQ(registered.status, 0) << registered.out;
  size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder / "new")) {
    const auto mode = static_cast<unsigned>(entry.status().permissions());
    EXPECT_EQ(mode, entry.is_directory() ? 0755u : 0644u) << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 20u);
  // The provider key went where the spelling that is there leads.
  EXPECT_TRUE(fs::is_directory(root / "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/9.0/Access"));
  EXPECT_FALSE(fs::exists(root / "HKEY_LOCAL_MACHINE/software"));
}

// Like installing the server software, but only where its driver is there.
TEST(RegisterCommandTest, TheSqlServerKeyComesOnlyWithItsDriver) {
  constexpr const char* kServerKey = "software\\microsoft\\microsoft sql server\\8.00.000";
  for (const std::string driver : {"FreeTDS", "No Such Driver"}) {
    test::TempDir registry;
    test::ScopedEnv env("ZELVIK_REGISTRY_DIR", registry.Path().string());
    test::ScopedEnv chosen("ZELVIK_SQLSERVER_ODBC_DRIVER", driver);
    ASSERT_EQ(RunTool("register").status, 0);
    EXPECT_EQ(registry::KeyExists(registry::HKEY_LOCAL_MACHINE, kServerKey), driver == "FreeTDS")
        << driver;
  }
}

TEST(RegisterCommandTest, RegistryThatCannotBeWrittenEndsWithAnError) {
  test::TempDir folder;
  auto notADirectory = folder.Write("plain-file", "");
  auto outcome = RunTool("register --registry-dir '" + notADirectory.string() + "'");
  EXPECT_EQ(outcome.status, 2) << outcome.out;
  // The path and the system's reason.
  EXPECT_NE(outcome.out.find("cannot create registry key " + notADirectory.string()),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find(": Not a directory"), std::string::npos) << outcome.out;
}

TEST(RegisterCommandTest, SaysWhatItWroteAndWhere) {
  test::TempDir registry;
  const std::string root = registry.Path().string();
  auto registered = RunTool("register --registry-dir='" + root + "'");
  ASSERT_EQ(registered.status, 0) << registered.out;
  for (const std::string& line : std::vector<std::string>{
           "zelvik register: registered Zelvik.ZelvikDll, Zelvik.ValidateDataSource and the type "
           "library Zelvik of " +
               std::string(ZELVIK_BINARY_DIR) + "/libzelvik.so in " + root + "\n",
           "zelvik register: registered the message-text and message-box components of ",
           "zelvik register: wrote the provider key "
           "HKEY_LOCAL_MACHINE\\software\\microsoft\\office\\9.0\\Access\n"}) {
    EXPECT_NE(registered.out.find(line), std::string::npos) << line << registered.out;
  }
  auto unregistered = RunTool("unregister --quiet --registry-dir '" + root + "'");
  EXPECT_EQ(unregistered.status, 0);
  EXPECT_EQ(unregistered.out, "");
}

TEST(RegisterCommandTest, BadUsageExitsWith64) {
  for (const char* arguments :
       {"", "frobnicate", "register --registry-dir", "register --unknown x", "unregister extra"}) {
    auto outcome = RunTool(arguments);
    EXPECT_EQ(outcome.status, 64) << arguments << ": " << outcome.out;
    EXPECT_FALSE(outcome.out.empty()) << arguments;
  }
  auto help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("zelvik register"), std::string::npos);
}

}  // namespace
}  // namespace zelvik
