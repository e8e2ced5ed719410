/*
 * Tests JudgeDataSourceProvider, which answers from registry keys whether the provider for the
 * last run's source type is installed. The registry is a directory tree here, so a test installs a
 * provider by creating folders. Each object first makes a run, then the machine's keys are removed
 * and the wanted ones created before the probe is asked. The tests also check that no key handle
 * stays open and that an unreadable key counts as absent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/CheckRunHarness.h"
#include "entry/ZelvikDll.h"
#include "platform/registry/Registry.h"
#include "support/AsNobody.h"

namespace zelvik::entry {
namespace {

namespace fs = std::filesystem;

// The spellings SOFTWARE, Software and software differ on purpose of the lookup: the probe has to
// find the key whatever the case of its folders.
constexpr const char* kAccess8 = "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Office/8.0/Access";
constexpr const char* kAccess9 = "HKEY_LOCAL_MACHINE/Software/Microsoft/Office/9.0/Access";
constexpr const char* kExcel8 = "HKEY_LOCAL_MACHINE/software/microsoft/office/8.0/Excel";
constexpr const char* kExcel9 = "HKEY_LOCAL_MACHINE/software/microsoft/office/9.0/Excel";
constexpr const char* kServer =
    "HKEY_LOCAL_MACHINE/software/microsoft/Microsoft SQL Server/8.00.000";

struct ProbeCase {
  int16_t type;
  std::vector<const char*> keys;  // directories under the registry root
  bool present;
};

// A run stores the source type that the probe then reads; the registry is
// changed afterwards, for the probe alone.
class ProviderProbeTest : public testing::TestWithParam<ProbeCase> {
 protected:
  // The order matters: the run comes first because it stores the type, and the removal follows so
  // that a case starts without keys from the harness.
  Ref<ZelvikDll> ObjectThatRan(int16_t type) {
    harness_.WriteConfig("");
    auto object = MakeRef<ZelvikDll>();
    object->ZelvikNoShow(harness_.ResultConn(), harness_.SourceConn(), type, "");
    fs::remove_all(Registry() / "HKEY_LOCAL_MACHINE");
    return object;
  }
  fs::path Registry() const { return registry::RootDirectory(); }

  test::CheckRunHarness harness_;
};

TEST_P(ProviderProbeTest, AnswersFromTheCandidateKeysAndClosesWhatItOpened) {
  const ProbeCase& c = GetParam();
  Ref<ZelvikDll> object = ObjectThatRan(c.type);
  for (const char* key : c.keys) fs::create_directories(Registry() / key);
  EXPECT_EQ(object->JudgeDataSourceProvider(), c.present);
  // Checked for both answers, since a probe that finds nothing must not leave a handle behind
  // either.
  EXPECT_EQ(registry::OpenHandleCount(), 0);
}

// Either Office version is enough for types 1 and 2, and another product's keys do not count: type
// 1 with the Excel key gives false. Type 3 gives false although keys for the other three types are
// present.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProviderProbeTest,
    testing::Values(ProbeCase{1, {kAccess9}, true}, ProbeCase{1, {kAccess8}, true},
                    ProbeCase{1, {kAccess8, kAccess9}, true}, ProbeCase{1, {kExcel9}, false},
                    ProbeCase{2, {}, false}, ProbeCase{2, {kExcel8, kExcel9}, true},
                    ProbeCase{0, {kServer}, true}, ProbeCase{0, {kAccess9, kExcel9}, false},
                    ProbeCase{3, {kServer, kAccess9, kExcel9}, false}));

TEST(ProviderProbeOnANewObjectTest, AnswersFalse) {
  EXPECT_FALSE(MakeRef<ZelvikDll>()->JudgeDataSourceProvider());
}

// This test shares the fixture but has no parameter, so it must not call GetParam.
TEST_F(ProviderProbeTest, KeyThatTheCallerMayNotReadCountsAsAbsent) {
  Ref<ZelvikDll> object = ObjectThatRan(0);
  // Another user must reach the registry whatever folder the build sits in.
  test::TempDir open = test::TempDir::OpenToEveryone();
  test::ScopedSetting root(Setting::RegistryDirectory, open.Path().string());
  const fs::path server = open / kServer;
  fs::create_directories(server);
  // Opens the folders between the root and the key to other users, so that a refusal can come only
  // from the key's own permissions, set after the loop.
  for (fs::path dir = server.parent_path(); dir != open.Path(); dir = dir.parent_path()) {
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }
  fs::permissions(server, fs::perms::owner_all);
  EXPECT_EQ(object->JudgeDataSourceProvider(), getuid() == 0) << "the owner reads its own key";
  if (getuid() != 0) {
    // Without permission bits even the owner is refused, so an ordinary user can test this without
    // a second account. The bits are put back afterwards.
    fs::permissions(server, fs::perms::none);
    EXPECT_FALSE(object->JudgeDataSourceProvider());
    fs::permissions(server, fs::perms::owner_all);
    return;
  }
  // Root reads every key: the probe runs in a child that drops to nobody.
  EXPECT_EQ(test::ExitStatusAsNobody([&] {
              if (object->JudgeDataSourceProvider()) return 1;
              // Asked inside the child, because the parent cannot see the child's handle count.
              return registry::OpenHandleCount() == 0 ? 0 : 2;
            }),
            0)
      << "1: the key counted as present, 2: a handle stayed open";
}

}  // namespace
}  // namespace zelvik::entry
