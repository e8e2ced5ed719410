#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ClassFactory.h"
#include "runtime/InstalledTree.h"
#include "tools/zelvik/Command.h"
#include "tools/zelvik/ProviderKeys.h"
#include "zelvik/Error.h"

namespace zelvik::tool {
namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 2;

// In the tree this program is installed in, else in the build tree.
fs::path FindModule(InstalledFolder folder, std::string_view fileName, const char* builtPath) {
  if (auto installed = FindInstalledFolder(folder, reinterpret_cast<void*>(&FindModule))) {
    std::error_code error;
    if (fs::exists(*installed / fileName, error)) return *installed / fileName;
  }
  return builtPath;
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

std::vector<fs::path> Modules() {
  // The library by its SONAME, which the registry then keeps: the name that
  // stays when a compatible version replaces the file.
  return {FindModule(InstalledFolder::Libraries, ZELVIK_LIBRARY_SONAME, ZELVIK_BUILT_LIBRARY),
          FindModule(InstalledFolder::Modules, "libzelvik-maker.so", ZELVIK_BUILT_MAKER_MODULE)};
}

int RunRegistration(Arguments args, bool registering) {
  auto options = ParseOptions(args, {"--registry-dir"});
  ApplyDirectoryOptions(options);
  try {
    for (const auto& module : Modules()) {
      RunModuleExport(module, registering ? "DllRegisterServer" : "DllUnregisterServer");
    }
    if (registering) {
      WriteProviderKeys();
    } else {
      RemoveProviderKeys();
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zelvik: %s\n", error.what());
    return kFailed;
  }
}

}  // namespace

int RunRegister(Arguments args) { return RunRegistration(args, true); }
int RunUnregister(Arguments args) { return RunRegistration(args, false); }

}  // namespace zelvik::tool
