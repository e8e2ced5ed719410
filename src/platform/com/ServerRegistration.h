#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/com/ClassFactory.h"

namespace zelvik::com {

struct TypeLibraryEntry {
  std::string_view name;
  // In braces, upper case.
  std::string_view libid;
  std::string_view version;  // "major.minor"
};

// Writes the keys by which CreateObject finds the classes of a module (and
// its type library, when it has one); everything lives under keys of the
// module's own identifiers, so unregistration removes exactly these.
void RegisterServer(std::span<const ClassEntry> classes,
                    const std::optional<TypeLibraryEntry>& typeLibrary,
                    const std::string& modulePath);
void UnregisterServer(std::span<const ClassEntry> classes,
                      const std::optional<TypeLibraryEntry>& typeLibrary);

// The path of the shared module (or program) that holds the address.
std::string ModulePathOf(const void* address);

// Runs a registration step for a C export: 0 on success; otherwise the
// failure's number, with its description on standard error, since the
// number alone cannot carry it.
int32_t RunRegistrationStep(const std::function<void()>& step) noexcept;

}  // namespace zelvik::com
