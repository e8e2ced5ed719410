#include "hostkit/Registration.h"

#include <dlfcn.h>

#include <cstdio>
#include <string_view>

#include "entry/ClassTable.h"
#include "platform/com/ClassFactory.h"
#include "runtime/InstalledTree.h"
#include "zelvik/Error.h"

namespace zelvik::hostkit {
namespace {

namespace fs = std::filesystem;

// In the tree this program is installed in, else in the build tree.
fs::path FindModule(InstalledFolder folder, std::string_view fileName, const char* builtPath) {
  if (auto installed = FindInstalledFolder(folder, reinterpret_cast<void*>(&FindModule))) {
    std::error_code error;
    if (fs::exists(*installed / fileName, error)) return *installed / fileName;
  }
  return builtPath;
}

}  // namespace

std::vector<RegisteredModule> RegisteredModules() {
  std::string classes;
  for (const com::ClassEntry& entry : entry::Classes()) {
    classes += (classes.empty() ? "" : ", ") + std::string(entry.progId);
  }
  // The library by its SONAME, which the registry then keeps: the name that
  // stays when a compatible version replaces the file.
  return {{FindModule(InstalledFolder::Libraries, ZELVIK_LIBRARY_SONAME, ZELVIK_BUILT_LIBRARY),
           classes + " and the type library " + std::string(entry::TypeLibrary().name)},
          {FindModule(InstalledFolder::Modules, "libzelvik-maker.so", ZELVIK_BUILT_MAKER_MODULE),
           "the message-text and message-box components"}};
}

void RunModuleExport(const fs::path& module, const char* name) {
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    throw Error(errc::Fail, "cannot load " + module.string() + ": " + (why ? why : "?"), "zelvik");
  }
  auto function = reinterpret_cast<com::DllRegisterServerFunction>(dlsym(handle, name));
  if (function == nullptr) {
    throw Error(errc::Fail, module.string() + " does not export " + name, "zelvik");
  }
  if (int32_t result = function(); result != 0) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(result));
    throw Error(result, std::string(name) + " of " + module.string() + " failed with " + number,
                "zelvik");
  }
}

}  // namespace zelvik::hostkit
