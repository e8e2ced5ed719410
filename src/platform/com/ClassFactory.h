#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/com/Dispatch.h"

namespace zelvik::com {

// One creatable class of a module, as its class table lists it.
struct ClassEntry {
  std::string_view className;
  std::string_view progId;
  // In braces, upper case: "{8-4-4-4-12 hex digits}".
  std::string_view clsid;
  Ref<Object> (*create)();
  // The dispatch members, for the type library.
  const std::vector<MemberDescription>& (*members)();
};

template <class T>
Ref<Object> CreateInstanceOf() {
  return MakeRef<T>();
}

// Dispatch ids of the class factory's members, fixed so that a module can
// drive the factory of another module without its declaration.
inline constexpr DispId kCreateInstanceId = 1;
inline constexpr DispId kLockServerId = 2;

class ClassFactory : public Dispatchable<ClassFactory> {
 public:
  explicit ClassFactory(const ClassEntry& entry) : entry_(entry) {}
  Ref<Object> CreateInstance() const;
  // A lock keeps the module loaded without a live object.
  void LockServer(bool lock);

  static const MemberTable<ClassFactory>& Members();

 private:
  const ClassEntry& entry_;
};

// The C ABI by which a module hands out its class factories:
//
//   extern "C" int32_t DllGetClassObject(const char* clsid, zelvik::Object** factory);
//
// clsid is the class identifier in braces, matched without regard to letter
// case. On success the result is 0 and *factory holds one reference that the
// caller releases; otherwise the result is ClassNotAvailable and *factory is
// null. It never throws.
using DllGetClassObjectFunction = int32_t (*)(const char* clsid, Object** factory);
// extern "C" int32_t DllCanUnloadNow(): 0 when the module may go, else 1.
using DllCanUnloadNowFunction = int32_t (*)();
// extern "C" int32_t DllRegisterServer() / DllUnregisterServer(): 0 on success.
using DllRegisterServerFunction = int32_t (*)();

inline constexpr int32_t ClassNotAvailable = static_cast<int32_t>(0x80040111);

// DllGetClassObject over a class table.
int32_t GetClassObject(std::span<const ClassEntry> classes, const char* clsid,
                       Object** factory) noexcept;

}  // namespace zelvik::com
