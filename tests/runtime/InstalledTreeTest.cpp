#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/InstalledTree.h"
#include "support/RegisteredEnvironment.h"
#include "support/TempDir.h"

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// An address inside a copy of a built module placed at relative/ under the
// root; the copy stays loaded for the rest of the process.
const void* AddressInCopyAt(const fs::path& root, const fs::path& relative) {
  fs::create_directories(root / relative);
  const fs::path copy = root / relative / "libcopy.so";
  fs::copy_file(test::MakerModulePath(), copy);
  void* module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(module, nullptr) << dlerror();
  return module == nullptr ? nullptr : dlsym(module, "DllCanUnloadNow");
}

TEST(InstalledTreeTest, FoldersAreFoundFromAModuleInTheLibraryOrModuleFolder) {
  test::TempDir tree;
  const fs::path prefix = tree / "usr";
  fs::create_directories(prefix / ZELVIK_INSTALL_LIBEXECDIR / "zelvik");
  fs::create_directories(prefix / ZELVIK_INSTALL_DATADIR / "zelvik" / "messages");
  // A merged /usr: the tree reached through a link finds the real one.
  fs::create_directory_symlink(prefix, tree / "link");

  for (const fs::path& holder :
       {fs::path(ZELVIK_INSTALL_LIBDIR), fs::path(ZELVIK_INSTALL_LIBDIR) / "zelvik"}) {
    SCOPED_TRACE(holder);
    const void* address = AddressInCopyAt(tree / "link", holder);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(FindInstalledFolder(InstalledFolder::Helpers, address),
              fs::canonical(prefix / ZELVIK_INSTALL_LIBEXECDIR / "zelvik"));
    EXPECT_EQ(FindInstalledFolder(InstalledFolder::Messages, address),
              fs::canonical(prefix / ZELVIK_INSTALL_DATADIR / "zelvik" / "messages"));
    // Not installed in this tree.
    EXPECT_EQ(FindInstalledFolder(InstalledFolder::Programs, address), std::nullopt);
  }
}

TEST(InstalledTreeTest, ModulesOutsideAnInstalledTreeFindNothing) {
  test::TempDir tree;
  fs::create_directories(tree / "share" / "zelvik" / "messages");
  // A folder named like the library folder's last part is not enough.
  const void* address = AddressInCopyAt(tree.Path(), "other/zelvik");
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(FindInstalledFolder(InstalledFolder::Messages, address), std::nullopt);
  // The build tree, and this test program in it.
  void* built = dlopen(test::MakerModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(built, nullptr) << dlerror();
  EXPECT_EQ(FindInstalledFolder(InstalledFolder::Messages, dlsym(built, "DllCanUnloadNow")),
            std::nullopt);
  EXPECT_EQ(
      FindInstalledFolder(InstalledFolder::Libraries, reinterpret_cast<void*>(&AddressInCopyAt)),
      std::nullopt);
}

}  // namespace
}  // namespace zelvik
