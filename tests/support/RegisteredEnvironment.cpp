#include "support/RegisteredEnvironment.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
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
    : registryEnv_("ZELVIK_REGISTRY_DIR", registry_.Path().string()),
      messagesEnv_("ZELVIK_MESSAGES_DIR", messagesDirectory.string()) {
  RegisterModule(LibraryPath());
  RegisterModule(MakerModulePath());
}

void UseMarkedCatalogue() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept to the end of the process: the service objects outlive any test.
    static TempDir registry;
    setenv("ZELVIK_REGISTRY_DIR", registry.Path().c_str(), 1);
    setenv("ZELVIK_MESSAGES_DIR", MarkedCatalogueDirectory().c_str(), 1);
    RegisterModule(MakerModulePath());
  });
}

}  // namespace zelvik::test
