#include "platform/com/CreateObject.h"

#include <dlfcn.h>

#include <string>

#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"
#include "zelvik/Error.h"
#include "zelvik/Variant.h"

namespace zelvik {
namespace {

constexpr const char* kSource = "CreateObject";

[[noreturn]] void FailNotRegistered(const std::string& what) {
  throw Error(errc::ClassNotRegistered, what, kSource);
}

com::DllGetClassObjectFunction LoadClassObjectEntry(const std::string& modulePath,
                                                    std::string_view clsid) {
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
  auto modulePath =
      registry::GetValue(registry::HKEY_CLASSES_ROOT, "CLSID\\" + clsidText + "\\InprocServer32");
  if (!modulePath || modulePath->empty()) {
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
  auto clsid = registry::GetValue(registry::HKEY_CLASSES_ROOT, names + "\\CLSID");
  if (!clsid || clsid->empty()) FailNotRegistered("class \"" + names + "\" is not registered");
  return CreateObjectByClsid(*clsid);
}

}  // namespace zelvik
