#include <iostream>
#include <string>
#include <vector>

#include "hostkit/ProviderKeys.h"
#include "hostkit/Registration.h"
#include "tools/zelvik/Command.h"
#include "zelvik/Error.h"
#include "zelvik/Settings.h"

namespace zelvik::tool {
namespace {

constexpr int kFailed = 2;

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
    for (const hostkit::RegisteredModule& module : hostkit::RegisteredModules()) {
      hostkit::RunModuleExport(module.path,
                               registering ? "DllRegisterServer" : "DllUnregisterServer");
      if (!quiet) {
        std::cout << command << ": " << (registering ? "registered " : "unregistered ")
                  << module.holds << " of " << module.path.string() << " "
                  << (registering ? "in " : "from ") << registry << "\n";
      }
    }
    const std::vector<std::string> keys =
        registering ? hostkit::WriteProviderKeys() : hostkit::RemoveProviderKeys();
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
