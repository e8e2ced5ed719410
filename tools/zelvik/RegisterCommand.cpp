#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "entry/ClassTable.h"
#include "platform/com/ClassFactory.h"
#include "runtime/InstalledTree.h"
#include "tools/zelvik/Command.h"
#include "tools/zelvik/ProviderKeys.h"
#include "zelvik/Error.h"
#include "zelvik/Settings.h"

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

struct Module {
  fs::path path;
  std::string holds;  // what registering it makes creatable
};

std::vector<Module> Modules() {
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

constexpr const char* kRegisterHelp =
    "usage: zelvik register [--registry-dir DIR] [--quiet]\n"
    "Registers the library's classes and the maker's components in the registry\n"
    "(--registry-dir, else ZELVIK_REGISTRY_DIR, else /var/lib/zelvik/registry), and\n"
    "writes the provider keys of the sources this build reads, where they are not\n"
    "there yet. It says what it wrote unless --quiet. Exit status: 0 done, 2 failed\n"
    "(the message names the path and the reason), 64 bad usage.\n";
constexpr const char* kUnregisterHelp =
    "usage: zelvik unregister [--registry-dir DIR] [--quiet]\n"
    "Removes what `zelvik register` wrote into the registry, and nothing else.\n"
    "Exit status: 0 done, 2 failed, 64 bad usage.\n";

constexpr OptionSpec kOptions[] = {kRegistryDirOption, kQuietOption, kHelpOption};

int RunRegistration(Arguments args, bool registering) {
  const char* command = registering ? "zelvik register" : "zelvik unregister";
  const Options options = ParseOptions(args, kOptions);
  if (options.Has("help")) {
    std::cout << (registering ? kRegisterHelp : kUnregisterHelp);
    return 0;
  }
  ApplyDirectoryOptions(options);
  const bool quiet = options.Has("quiet");
  const std::string registry = Settings::Process().Get(Setting::RegistryDirectory);
  try {
    for (const Module& module : Modules()) {
      RunModuleExport(module.path, registering ? "DllRegisterServer" : "DllUnregisterServer");
      if (!quiet) {
        std::cout << command << ": " << (registering ? "registered " : "unregistered ")
                  << module.holds << " of " << module.path.string() << " "
                  << (registering ? "in " : "from ") << registry << "\n";
      }
    }
    const std::vector<std::string> keys = registering ? WriteProviderKeys() : RemoveProviderKeys();
    for (const std::string& key : keys) {
      if (!quiet) {
        std::cout << command << ": " << (registering ? "wrote" : "removed")
                  << " the provider key HKEY_LOCAL_MACHINE\\" << key << "\n";
      }
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << command << ": " << error.what() << "\n";
    return kFailed;
  }
}

}  // namespace

int RunRegister(Arguments args) { return RunRegistration(args, true); }
int RunUnregister(Arguments args) { return RunRegistration(args, false); }

}  // namespace zelvik::tool
