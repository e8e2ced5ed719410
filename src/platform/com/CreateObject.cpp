#include "platform/com/CreateObject.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/com/ClassFactory.h"
#include "platform/file/TrustedPath.h"
#include "platform/registry/Registry.h"
#include "zelvik/Error.h"
#include "zelvik/Variant.h"

namespace zelvik {
namespace {

constexpr const char* kSource = "CreateObject";

[[noreturn]] void FailNotRegistered(const std::string& what) {
  throw Error(errc::ClassNotRegistered, what, kSource);
}

// What the registry says of a class decides which code this process runs,
// so the value and the module are used only when nobody but root and this
// process's user can have changed them.
void RequireTrusted(const std::filesystem::path& file, const std::string& what) {
  if (auto why = file::WhyUntrusted(file)) {
    FailNotRegistered("refusing to use " + what + " " + file.string() + ": " + *why);
  }
}

// A value of a class's keys, once it is known to be trusted.
std::optional<std::string> TrustedValue(const std::string& key, const std::string& what) {
  auto value = registry::GetValue(registry::HKEY_CLASSES_ROOT, key);
  if (!value || value->empty()) return std::nullopt;
  if (auto file = registry::ValueFilePath(registry::HKEY_CLASSES_ROOT, key)) {
    RequireTrusted(*file, what);
  }
  return value;
}

com::DllGetClassObjectFunction LoadClassObjectEntry(const std::string& modulePath,
                                                    std::string_view clsid) {
  // Only a path names one file; a bare name would be searched for.
  if (!std::filesystem::path(modulePath).is_absolute()) {
    FailNotRegistered("the module \"" + modulePath + "\" of class " + std::string(clsid) +
                      " is not named by an absolute path");
  }
  RequireTrusted(modulePath, "the module of class " + std::string(clsid));
  // Never unloaded: objects handed out may outlive every reference we see.
  void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    FailNotRegistered("cannot load the module " + modulePath + " of class " + std::string(clsid) +
                      ": " + (why != nullptr ? why : "unknown reason"));
  }
  auto entry = reinterpret_cast<com::DllGetClassObjectFunction>(dlsym(module, "DllGetClassObject"));
  if (entry == nullptr) {
    FailNotRegistered("the module " + modulePath + " exports no DllGetClassObject");
  }
  return entry;
}

}  // namespace

Ref<Object> CreateObjectByClsid(std::string_view clsid) {
  std::string clsidText(clsid);
  auto modulePath = TrustedValue("CLSID\\" + clsidText + "\\InprocServer32",
                                 "the module entry of class " + clsidText);
  if (!modulePath) {
    FailNotRegistered("class " + clsidText + " is not registered");
  }
  auto getClassObject = LoadClassObjectEntry(*modulePath, clsid);
  Object* rawFactory = nullptr;
  int32_t result = getClassObject(clsidText.c_str(), &rawFactory);
  if (result != 0 || rawFactory == nullptr) {
    throw Error(result != 0 ? result : com::ClassNotAvailable,
                "the module " + *modulePath + " does not provide class " + clsidText, kSource);
  }
  Ref<Object> factory(rawFactory);
  rawFactory->Release();  // the Ref holds the one reference we were given
  Variant created = factory->Invoke(com::kCreateInstanceId, InvokeKind::Method, {});
  return created.AsObject();
}

Ref<Object> CreateObject(std::string_view progId) {
  auto names = std::string(progId);
  auto clsid = TrustedValue(names + "\\CLSID", "the class entry of " + names);
  if (!clsid) FailNotRegistered("class \"" + names + "\" is not registered");
  return CreateObjectByClsid(*clsid);
}

}  // namespace zelvik
