#pragma once

#include <filesystem>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace zelvik::test {

// The built library and the maker's component module.
std::filesystem::path LibraryPath();
std::filesystem::path MakerModulePath();
// A catalogue whose texts name their keys: "Morv.Plav.Drenk.Zelvik.00010" is
// "<00010>", "Morv.Plav.Drenk.Sorvane.00099" is "<S00099>".
std::filesystem::path MarkedCatalogueDirectory();

// Runs a module's DllRegisterServer or DllUnregisterServer into the
// registry that ZELVIK_REGISTRY_DIR names; fails the test on an error.
void RegisterModule(const std::filesystem::path& module);
void UnregisterModule(const std::filesystem::path& module);

// For its lifetime: a fresh registry in a temporary folder with the library
// and the maker's components registered, and ZELVIK_MESSAGES_DIR at a
// catalogue (the marked one unless told otherwise).
class RegisteredEnvironment {
 public:
  explicit RegisteredEnvironment(
      const std::filesystem::path& messagesDirectory = MarkedCatalogueDirectory());
  const std::filesystem::path& RegistryDirectory() const { return registry_.Path(); }

 private:
  TempDir registry_;
  ScopedEnv registryEnv_;
  ScopedEnv messagesEnv_;
};

// Makes message lookups of this process use the marked catalogue, through a
// registry that lives until the process ends. Call it before the first
// lookup: a thread keeps its message service once it has one.
void UseMarkedCatalogue();

}  // namespace zelvik::test
