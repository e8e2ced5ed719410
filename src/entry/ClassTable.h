#pragma once

#include <span>

#include "platform/com/ClassFactory.h"
#include "platform/com/ServerRegistration.h"

namespace zelvik::entry {

inline constexpr std::string_view kZelvikDllClsid = "{2A4CA881-6FDA-4EFB-BD8C-E88AF5EDFD77}";
inline constexpr std::string_view kValidateDataSourceClsid =
    "{581E2CFA-E786-4D75-95F7-02AF360B4226}";
inline constexpr std::string_view kTypeLibraryId = "{20B37C0B-A8E5-41E1-9720-4365D4CCE97C}";

// The creatable classes of the library, in the order of the type library.
std::span<const com::ClassEntry> Classes();
const com::TypeLibraryEntry& TypeLibrary();

}  // namespace zelvik::entry
