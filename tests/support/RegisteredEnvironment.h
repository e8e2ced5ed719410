#pragma once

#include <filesystem>

#include "support/ScopedSetting.h"
#include "support/TempDir.h"

namespace zelvik::test {

// The built library and the maker's component module.
std::filesystem::path LibraryPath();
std::filesystem::path MakerModulePath();
// A catalogue whose texts name their keys: "Morv.Plav.Drenk.Zelvik.00010" is
// "<00010>", "Morv.Plav.Drenk.Sorvane.00099" is "<S00099>".
std::filesystem::path MarkedCatalogueDirectory();

// Runs a module's DllRegisterServer or DllUnregisterServer into the
// registry that the RegistryDirectory setting names; fails the test on an error.
void RegisterModule(const std::filesystem::path& module);
void UnregisterModule(const std::filesystem::path& module);

// For its lifetime: a fresh registry in a temporary folder with the library
// and the maker's components registered, and the messages at a catalogue
// (the marked one unless told otherwise).
class RegisteredEnvironment {
 public:
  explicit RegisteredEnvironment(
      const std::filesystem::path& messagesDirectory = MarkedCatalogueDirectory());
  const std::filesystem::path& RegistryDirectory() const { return registry_.Path(); }
  const std::filesystem::path& MessagesDirectory() const { return messages_; }
  // The same settings as environment variables, for a command the test runs:
  // "ZELVIK_REGISTRY_DIR='...' ZELVIK_MESSAGES_DIR='...' ".
  std::string CommandPrefix() const;

 private:
  TempDir registry_;
  std::filesystem::path messages_;
  ScopedSetting registrySetting_;
  ScopedSetting messagesSetting_;
};

// A word quoted for the shell.
std::string ShellQuoted(const std::string& word);

// Makes message lookups of this process use the marked catalogue, through a
// registry that lives until the process ends. Call it before the first
// lookup: a thread keeps its message service once it has one.
void UseMarkedCatalogue();

}  // namespace zelvik::test
