#include "platform/com/ClassFactory.h"

#include "platform/com/ModuleState.h"
#include "platform/text/LetterCase.h"

namespace zelvik::com {
Ref<Object> ClassFactory::CreateInstance() const { return entry_.create(); }

void ClassFactory::LockServer(bool lock) { LockModule(lock); }

const MemberTable<ClassFactory>& ClassFactory::Members() {
  static const MemberTable<ClassFactory> table{
      "ClassFactory",
      {
          {kCreateInstanceId, "CreateInstance", InvokeKind::Method, 0,
           [](ClassFactory& self, std::span<Variant>) -> Variant {
             return Variant(self.CreateInstance());
           }},
          {kLockServerId, "LockServer", InvokeKind::Method, 1,
           [](ClassFactory& self, std::span<Variant> args) -> Variant {
             self.LockServer(args[0].ToBool());
             return {};
           }},
      }};
  return table;
}

int32_t GetClassObject(std::span<const ClassEntry> classes, const char* clsid,
                       Object** factory) noexcept {
  if (factory == nullptr) return errc::InvalidArgument;
  *factory = nullptr;
  if (clsid == nullptr) return ClassNotAvailable;
  for (const auto& entry : classes) {
    if (!text::EqualsIgnoringCase(entry.clsid, clsid)) continue;
    try {
      auto* created = new ClassFactory(entry);
      created->AddRef();
      *factory = created;
      return 0;
    } catch (...) {
      return errc::OutOfMemory;
    }
  }
  return ClassNotAvailable;
}

}  // namespace zelvik::com
