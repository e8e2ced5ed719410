#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelvik::hostkit {

// A module whose DllRegisterServer makes classes creatable through the registry.
struct RegisteredModule {
  std::filesystem::path path;
  std::string holds;  // what registering it makes creatable
};

// The library and the maker's component module: in the tree this program
// is installed in, else in the build tree.
std::vector<RegisteredModule> RegisteredModules();

// Loads the module and runs its DllRegisterServer or DllUnregisterServer
// (`name`); fails with zelvik::Error naming the module and the reason.
void RunModuleExport(const std::filesystem::path& module, const char* name);

}  // namespace zelvik::hostkit
