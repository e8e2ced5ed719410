#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "maker/MakerClasses.h"
#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"
#include "support/RegisteredEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::com {
namespace {

namespace fs = std::filesystem;
using registry::HKEY_CLASSES_ROOT;

constexpr const char* kProgId = "Trust.Probe";

// A class whose module, a copy of the maker's, and whose keys are real
// files in a folder of the test's, so that their owners and modes can be
// changed one at a time.
class ModuleTrustTest : public testing::Test {
 protected:
  ModuleTrustTest() : registrySetting_(Setting::RegistryDirectory, (dir_ / "registry").string()) {
    fs::create_directories(dir_ / "modules");
    fs::copy_file(test::MakerModulePath(), dir_ / "modules/libprobe.so");
    Register(dir_ / "modules/libprobe.so");
  }

  static void Register(const fs::path& module) {
    registry::SetValue(HKEY_CLASSES_ROOT, kProgId + std::string("\\CLSID"), "",
                       maker::kResourceTextClsid);
    registry::SetValue(HKEY_CLASSES_ROOT,
                       "CLSID\\" + std::string(maker::kResourceTextClsid) + "\\InprocServer32", "",
                       module.string());
  }

  fs::path ClassKey() const {
    return dir_ / "registry/HKEY_CLASSES_ROOT/CLSID" / std::string(maker::kResourceTextClsid);
  }

  // Empty when the class was created; else why not.
  static std::string Refusal() {
    try {
      return CreateObject(kProgId)->ClassName() == "ResourceText" ? "" : "another class";
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), errc::ClassNotRegistered);
      return error.Description();
    }
  }

  test::TempDir dir_;
  test::ScopedSetting registrySetting_;
};

uid_t Nobody() {
  const passwd* nobody = getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}

struct TrustCase {
  const char* name;
  const char* path;     // below the test's folder; "{key}" is the class's key
  mode_t mode;          // 0: left as it is
  bool toNobody;        // given to the user nobody
  const char* refusal;  // what the refusal says after the path; empty: the class is created
};

TEST_F(ModuleTrustTest, ModuleIsLoadedOnlyWhenNobodyElseCanHaveChangedIt) {
  ASSERT_EQ(Refusal(), "");
  const std::vector<TrustCase> cases = {
      {"module writable by all", "modules/libprobe.so", 0666, false,
       "may be written by every user"},
      {"module writable by its group", "modules/libprobe.so", 0664, false,
       "may be written by its group"},
      {"module of another user", "modules/libprobe.so", 0, true, "belongs to user"},
      {"module's folder writable by all", "modules", 0777, false, "may be written by every user"},
      {"module's sticky folder", "modules", 01777, false, ""},
      {"module's folder of another user", "modules", 0, true, "belongs to user"},
      {"registry root writable by its group", "registry", 0775, false,
       "may be written by its group"},
      {"class key writable by all", "{key}", 0777, false, "may be written by every user"},
      {"module entry writable by all", "{key}/InprocServer32/@", 0666, false,
       "may be written by every user"},
      {"module entry of another user", "{key}/InprocServer32/@", 0, true, "belongs to user"},
      {"class entry of another user", "registry/HKEY_CLASSES_ROOT/Trust.Probe/CLSID/@", 0, true,
       "belongs to user"},
      {"a file nobody may write", "modules/libprobe.so", 0444, false, ""},
  };
  for (const TrustCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string relative = c.path;
    if (relative.starts_with("{key}")) {
      relative = fs::relative(ClassKey(), dir_.Path()).string() + relative.substr(5);
    }
    const fs::path path = dir_ / relative;
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0) << path;
    if (c.toNobody && geteuid() != 0) continue;  // only root gives files away
    if (c.mode != 0) {
      ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    }
    if (c.toNobody) {
      ASSERT_EQ(chown(path.c_str(), Nobody(), static_cast<gid_t>(-1)), 0);
    }
    const std::string refusal = Refusal();
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(path.string() + " " + c.refusal), std::string::npos) << refusal;
    }
    ASSERT_EQ(chmod(path.c_str(), before.st_mode & 07777), 0);
    ASSERT_EQ(chown(path.c_str(), before.st_uid, before.st_gid), 0);
  }
  EXPECT_EQ(Refusal(), "");
}

TEST_F(ModuleTrustTest, LinksAreFollowedAndWhatTheyNameIsJudged) {
  fs::create_directories(dir_ / "loose");
  fs::copy_file(dir_ / "modules/libprobe.so", dir_ / "loose/libprobe.so");
  ASSERT_EQ(chmod((dir_ / "loose").c_str(), 0777), 0);
  // A link in a sound folder to a module in a loose one, through a linked folder.
  fs::create_directory_symlink(dir_ / "loose", dir_ / "modules/elsewhere");
  fs::create_symlink("elsewhere/libprobe.so", dir_ / "modules/linked.so");
  Register(dir_ / "modules/linked.so");
  EXPECT_NE(Refusal().find((dir_ / "loose").string() + " may be written by every user"),
            std::string::npos)
      << Refusal();
  ASSERT_EQ(chmod((dir_ / "loose").c_str(), 0755), 0);
  EXPECT_EQ(Refusal(), "");

  // A bare name would be looked for along the loader's path.
  Register("libprobe.so");
  EXPECT_NE(Refusal().find("is not named by an absolute path"), std::string::npos) << Refusal();
}

}  // namespace
}  // namespace zelvik::com
