// The four exports of the library as an in-process server.
#include "entry/ClassTable.h"
#include "platform/com/Export.h"
#include "platform/com/ModuleState.h"

namespace {
void Anchor() {}
}  // namespace

ZELVIK_EXPORT int32_t DllGetClassObject(const char* clsid, zelvik::Object** factory) {
  return zelvik::com::GetClassObject(zelvik::entry::Classes(), clsid, factory);
}

ZELVIK_EXPORT int32_t DllCanUnloadNow() { return zelvik::com::CanUnloadNow() ? 0 : 1; }

ZELVIK_EXPORT int32_t DllRegisterServer() {
  return zelvik::com::RunRegistrationStep([] {
    zelvik::com::RegisterServer(zelvik::entry::Classes(), zelvik::entry::TypeLibrary(),
                                zelvik::com::ModulePathOf(reinterpret_cast<void*>(&Anchor)));
  });
}

ZELVIK_EXPORT int32_t DllUnregisterServer() {
  return zelvik::com::RunRegistrationStep([] {
    zelvik::com::UnregisterServer(zelvik::entry::Classes(), zelvik::entry::TypeLibrary());
  });
}
