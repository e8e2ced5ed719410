#include "support/RegisteredEnvironment.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace zelvik::test {
namespace {

void RunExport(const std::filesystem::path& module, const char* name) {
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto function = reinterpret_cast<int32_t (*)()>(dlsym(handle, name));
  ASSERT_NE(function, nullptr) << name << " is not exported by " << module;
  EXPECT_EQ(function(), 0) << name << " of " << module;
}

}  // namespace

std::filesystem::path LibraryPath() { return ZELVIK_LIBRARY_PATH; }
std::filesystem::path MakerModulePath() { return ZELVIK_MAKER_MODULE_PATH; }
std::filesystem::path MarkedCatalogueDirectory() { return ZELVIK_MARKED_MESSAGES_DIR; }

void RegisterModule(const std::filesystem::path& module) { RunExport(module, "DllRegisterServer"); }

void UnregisterModule(const std::filesystem::path& module) {
  RunExport(module, "DllUnregisterServer");
}

RegisteredEnvironment::RegisteredEnvironment(const std::filesystem::path& messagesDirectory)
    : messages_(messagesDirectory),
      registrySetting_(Setting::RegistryDirectory, registry_.Path().string()),
      messagesSetting_(Setting::MessagesDirectory, messagesDirectory.string()) {
  RegisterModule(LibraryPath());
  RegisterModule(MakerModulePath());
}

std::string RegisteredEnvironment::CommandPrefix() const {
  return std::string(Settings::EnvironmentVariable(Setting::RegistryDirectory)) + "=" +
         ShellQuoted(registry_.Path().string()) + " " +
         Settings::EnvironmentVariable(Setting::MessagesDirectory) + "=" +
         ShellQuoted(messages_.string()) + " ";
}

std::string ShellQuoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void UseMarkedCatalogue() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept to the end of the process: the service objects outlive any test.
    static TempDir registry;
    Settings::Process().Override(Setting::RegistryDirectory, registry.Path().string());
    Settings::Process().Override(Setting::MessagesDirectory, MarkedCatalogueDirectory().string());
    RegisterModule(MakerModulePath());
  });
}

}  // namespace zelvik::test
