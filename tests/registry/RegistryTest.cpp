#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "support/AsNobody.h"
#include "support/ReadFile.h"
#include "support/ScopedEnv.h"
#include "support/ScopedSetting.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::registry {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() : rootSetting_(Setting::RegistryDirectory, root_.Path().string()) {}

  // Opens for reading as the probe does; closes again at once.
  LSTATUS Probe(HKEY root, const char* path) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &key);
    if (status == ERROR_SUCCESS) {
      EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
    return status;
  }

  test::TempDir root_;
  test::ScopedSetting rootSetting_;
};

TEST_F(RegistryTest, OpensKeysWhateverTheirLetterCase) {
  fs::create_directories(root_ / "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/9.0/Access");
  fs::create_directories(root_ / "outside");
  struct Case {
    const char* path;
    LSTATUS expected;
  };
  const std::vector<Case> cases = {
      {"software\\microsoft\\office\\9.0\\Access", ERROR_SUCCESS},
      {"SOFTWARE\\MICROSOFT\\OFFICE\\9.0\\ACCESS", ERROR_SUCCESS},
      {"software\\microsoft\\office", ERROR_SUCCESS},
      {"", ERROR_SUCCESS},
      {"software\\microsoft\\office\\8.0\\Access", ERROR_FILE_NOT_FOUND},
      {"software\\microsoft\\office\\9.0\\Access\\more", ERROR_FILE_NOT_FOUND},
      {"software\\\\microsoft", ERROR_FILE_NOT_FOUND},
      {"..\\outside", ERROR_FILE_NOT_FOUND},
      {"software\\..\\..\\outside", ERROR_FILE_NOT_FOUND},
      {"software/microsoft", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Probe(HKEY_LOCAL_MACHINE, c.path), c.expected);
  }
  // Each predefined key is its own top directory.
  EXPECT_EQ(Probe(HKEY_CLASSES_ROOT, "software"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenHandleCount(), 0);
}

// Keys made by hand beside registered ones: two folders that differ only in
// letter case, each holding keys of its own.
TEST_F(RegistryTest, EverySpellingOfAKeyIsSearched) {
  fs::create_directories(root_ / "HKEY_LOCAL_MACHINE/software/microsoft/office/9.0/Access");
  fs::create_directories(root_ / "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/8.0/Access");
  fs::create_directories(root_ / "HKEY_LOCAL_MACHINE/Software/Microsoft/Office/10.0");
  for (const char* path :
       {"SOFTWARE\\Microsoft\\Office\\8.0\\Access", "software\\microsoft\\office\\8.0\\access",
        "Software\\Microsoft\\Office\\9.0\\Access", "SOFTWARE\\MICROSOFT\\OFFICE\\9.0\\ACCESS",
        "software\\microsoft\\office\\10.0"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Probe(HKEY_LOCAL_MACHINE, path), ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, path));
  }
  EXPECT_EQ(Probe(HKEY_LOCAL_MACHINE, "software\\microsoft\\office\\11.0"), ERROR_FILE_NOT_FOUND);
  HKEY office = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\microsoft\\office", 0, KEY_READ, &office),
            ERROR_SUCCESS);
  EXPECT_EQ(Probe(office, "8.0\\Access"), ERROR_SUCCESS) << "below an open key too";
  EXPECT_EQ(RegCloseKey(office), ERROR_SUCCESS);

  // A writer follows the spelling that leads deepest, and makes only the rest.
  SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\MICROSOFT\\OFFICE\\9.0\\Access", "Path", "/a");
  SetValue(HKEY_LOCAL_MACHINE, "software\\microsoft\\office\\8.0\\Excel", "Path", "/b");
  SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office\\10.0\\Word", "Path", "/c");
  EXPECT_EQ(ReadFile(root_ / "HKEY_LOCAL_MACHINE/software/microsoft/office/9.0/Access/Path"), "/a");
  EXPECT_EQ(ReadFile(root_ / "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/8.0/Excel/Path"), "/b");
  EXPECT_EQ(ReadFile(root_ / "HKEY_LOCAL_MACHINE/Software/Microsoft/Office/10.0/Word/Path"), "/c");
  EXPECT_EQ(
      std::distance(fs::directory_iterator(root_ / "HKEY_LOCAL_MACHINE"), fs::directory_iterator()),
      3);
  EXPECT_EQ(GetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\MICROSOFT\\OFFICE\\8.0\\EXCEL", "Path"), "/b");

  DeleteKeyTree(HKEY_LOCAL_MACHINE, "software\\microsoft\\office\\8.0\\excel");
  DeleteEmptyKeys(HKEY_LOCAL_MACHINE, "software\\microsoft\\office\\8.0\\excel");
  EXPECT_FALSE(fs::exists(root_ / "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/8.0/Excel"));
  EXPECT_TRUE(fs::exists(root_ / "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/8.0/Access"));
  EXPECT_EQ(OpenHandleCount(), 0);
}

TEST_F(RegistryTest, CountsHandlesUntilClosed) {
  fs::create_directories(root_ / "HKEY_LOCAL_MACHINE/a/b");
  HKEY a = nullptr;
  HKEY b = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "a", 0, KEY_QUERY_VALUE, &a), ERROR_SUCCESS);
  // A subkey opens relative to an open key.
  ASSERT_EQ(RegOpenKeyExA(a, "B", 0, KEY_QUERY_VALUE, &b), ERROR_SUCCESS);
  EXPECT_EQ(OpenHandleCount(), 2);
  EXPECT_EQ(RegCloseKey(a), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(b), ERROR_SUCCESS);
  EXPECT_EQ(OpenHandleCount(), 0);
  EXPECT_EQ(RegCloseKey(a), ERROR_INVALID_HANDLE);
  HKEY failed = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "missing", 0, KEY_QUERY_VALUE, &failed),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(failed, nullptr);
  EXPECT_EQ(OpenHandleCount(), 0);
}

// Bits of what went wrong, so that a privilege-dropped child can report them.
int ProbeLockedKeys() {
  auto probe = [](const char* path) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return status;
  };
  int failures = 0;
  if (probe("software\\open") != ERROR_SUCCESS) failures |= 1;
  if (probe("software\\locked") != ERROR_ACCESS_DENIED) failures |= 2;
  if (probe("software\\locked\\inner") != ERROR_ACCESS_DENIED) failures |= 4;
  if (OpenHandleCount() != 0) failures |= 8;
  return failures;
}

TEST(RegistryAccessTest, KeyThatTheProcessMayNotEnterCountsAsAbsent) {
  // Another user must reach the registry whatever folder the build sits in.
  test::TempDir root = test::TempDir::OpenToEveryone();
  test::ScopedSetting rootSetting(Setting::RegistryDirectory, root.Path().string());
  auto locked = root / "HKEY_LOCAL_MACHINE/software/locked";
  fs::create_directories(root / "HKEY_LOCAL_MACHINE/software/open");
  fs::create_directories(locked / "inner");
  for (const char* open :
       {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE/software", "HKEY_LOCAL_MACHINE/software/open"}) {
    fs::permissions(root / open, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  }
  const char* bits = "bit 1 readable, 2 locked, 4 below locked, 8 handles";
  if (getuid() != 0) {
    // Without root, taking the owner's own rights away locks the key.
    fs::permissions(locked, fs::perms::none);
    EXPECT_EQ(ProbeLockedKeys(), 0) << bits;
    fs::permissions(locked, fs::perms::owner_all);
    return;
  }
  // Root enters everything: the probe runs in a child that drops to nobody.
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(test::ExitStatusAsNobody(ProbeLockedKeys), 0) << bits;
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\locked", 0, KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, QueriesValuesAsText) {
  SetValue(HKEY_CLASSES_ROOT, "Thing\\CLSID", "", "{1234}");
  SetValue(HKEY_CLASSES_ROOT, "Thing", "Named", "\xe4\xb8\xad");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "thing\\clsid", 0, KEY_READ, &key), ERROR_SUCCESS);
  uint32_t type = 0;
  uint32_t size = 0;
  EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 7u);
  char small[3];
  uint32_t smallSize = sizeof small;
  EXPECT_EQ(
      RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<uint8_t*>(small), &smallSize),
      ERROR_MORE_DATA);
  EXPECT_EQ(smallSize, 7u);
  char buffer[16];
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<uint8_t*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "{1234}");
  EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(GetValue(HKEY_CLASSES_ROOT, "THING", "Named"), "\xe4\xb8\xad");
}

TEST_F(RegistryTest, WritesValuesAsFilesWithoutNewline) {
  fs::create_directories(root_ / "HKEY_CLASSES_ROOT/CLSID");
  SetValue(HKEY_CLASSES_ROOT, "clsid\\{AB}\\InprocServer32", "", "/lib/x.so");
  SetValue(HKEY_CLASSES_ROOT, "clsid\\{AB}\\InprocServer32", "ThreadingModel", "Apartment");
  // The existing key is reused, not a second one of another case made.
  EXPECT_FALSE(fs::exists(root_ / "HKEY_CLASSES_ROOT/clsid"));
  auto key = root_ / "HKEY_CLASSES_ROOT/CLSID/{AB}/InprocServer32";
  EXPECT_EQ(ReadFile(key / "@"), "/lib/x.so");
  EXPECT_EQ(ReadFile(key / "ThreadingModel"), "Apartment");
  SetValue(HKEY_CLASSES_ROOT, "CLSID\\{AB}\\InprocServer32", "", "short");
  EXPECT_EQ(ReadFile(key / "@"), "short");
}

TEST_F(RegistryTest, RefusesWritesOutsideTheRoot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"..\\escape", ""}, {"a\\..\\..\\escape", ""}, {"a/../../escape", ""}, {"a\\\\b", ""},
      {"\\a", ""},        {"a", "../escape"},        {"a", "sub/value"},     {"a", ".."},
  };
  for (const auto& [path, value] : cases) {
    SCOPED_TRACE(testing::Message() << path << " / " << value);
    try {
      SetValue(HKEY_LOCAL_MACHINE, path, value, "x");
      ADD_FAILURE() << "written";
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), errc::InvalidArgument);
    }
  }
  EXPECT_FALSE(fs::exists(root_.Path().parent_path() / "escape"));
  EXPECT_FALSE(fs::exists(root_ / "escape"));
  EXPECT_THROW(DeleteKeyTree(HKEY_LOCAL_MACHINE, ""), Error);
}

TEST_F(RegistryTest, DeletesTreesAndOnlyParentsLeftEmpty) {
  SetValue(HKEY_LOCAL_MACHINE, "software\\ours\\deep\\deeper", "", "x");
  SetValue(HKEY_LOCAL_MACHINE, "software\\theirs", "", "y");
  DeleteKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Ours");
  DeleteEmptyKeys(HKEY_LOCAL_MACHINE, "software\\ours");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "software\\ours"));
  EXPECT_EQ(GetValue(HKEY_LOCAL_MACHINE, "software\\theirs"), "y");
  DeleteKeyTree(HKEY_LOCAL_MACHINE, "software\\theirs");
  DeleteEmptyKeys(HKEY_LOCAL_MACHINE, "software\\theirs");
  EXPECT_TRUE(fs::is_empty(root_.Path()));
  DeleteKeyTree(HKEY_LOCAL_MACHINE, "software\\never");  // missing: no failure
}

TEST(RegistryRootTest, OverrideThenEnvironmentThenDefault) {
  test::ScopedEnv unset("ZELVIK_REGISTRY_DIR", std::nullopt);
  EXPECT_EQ(RootDirectory(), "/var/lib/zelvik/registry");
  test::ScopedEnv set("ZELVIK_REGISTRY_DIR", "/tmp/elsewhere");
  EXPECT_EQ(RootDirectory(), "/tmp/elsewhere");
  {
    test::ScopedSetting overridden(Setting::RegistryDirectory, "/tmp/given");
    EXPECT_EQ(RootDirectory(), "/tmp/given");
  }
  EXPECT_EQ(RootDirectory(), "/tmp/elsewhere");
}

}  // namespace
}  // namespace zelvik::registry
