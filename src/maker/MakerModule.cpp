// The exports of the maker's component module.
#include <array>

#include "maker/MakerClasses.h"
#include "maker/MessageBox.h"
#include "maker/ResourceService.h"
#include "maker/ResourceText.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/Export.h"
#include "platform/com/ModuleState.h"
#include "platform/com/ServerRegistration.h"

namespace zelvik::maker {
namespace {

template <class T>
com::ClassEntry EntryOf(std::string_view progId, std::string_view clsid) {
  return {T::Members().className, progId, clsid, &com::CreateInstanceOf<T>, &T::Descriptions};
}

const std::array<com::ClassEntry, 5>& Classes() {
  static const std::array<com::ClassEntry, 5> classes = {
      EntryOf<ResourceServiceWrapper>(kWrapperProgId, kWrapperClsid),
      EntryOf<ContextProvider>(kContextProviderProgId, kContextProviderClsid),
      EntryOf<LanguageContext>(kLanguageContextProgId, kLanguageContextClsid),
      EntryOf<ResourceText>(kResourceTextProgId, kResourceTextClsid),
      EntryOf<MessageBox>(kMessageBoxProgId, kMessageBoxClsid),
  };
  return classes;
}

void Anchor() {}

}  // namespace
}  // namespace zelvik::maker

using zelvik::maker::Classes;

ZELVIK_EXPORT int32_t DllGetClassObject(const char* clsid, zelvik::Object** factory) {
  return zelvik::com::GetClassObject(Classes(), clsid, factory);
}

ZELVIK_EXPORT int32_t DllCanUnloadNow() { return zelvik::com::CanUnloadNow() ? 0 : 1; }

ZELVIK_EXPORT int32_t DllRegisterServer() {
  return zelvik::com::RunRegistrationStep([] {
    zelvik::com::RegisterServer(
        Classes(), std::nullopt,
        zelvik::com::ModulePathOf(reinterpret_cast<void*>(&zelvik::maker::Anchor)));
  });
}

ZELVIK_EXPORT int32_t DllUnregisterServer() {
  return zelvik::com::RunRegistrationStep(
      [] { zelvik::com::UnregisterServer(Classes(), std::nullopt); });
}
