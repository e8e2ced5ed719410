#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/com/ClassFactory.h"
#include "platform/com/ServerRegistration.h"

namespace zelvik::com {

// The ELF section in which a module carries its type library.
inline constexpr const char* kTypeLibrarySection = ".zelvik.typelib";

// The type library as text, one line per item:
//   library <name> <libid> <version>
//   class <name> <clsid> <progid>
//   interface _<class name>
//   member <dispid> <method|propget|propput|propputref> <name> <argument count>
std::string DescribeTypeLibrary(const TypeLibraryEntry& library,
                                std::span<const ClassEntry> classes);

// The type library a module file carries; empty when the file is no 64-bit
// ELF file or has no such section.
std::optional<std::string> ReadEmbeddedTypeLibrary(const std::filesystem::path& module);

}  // namespace zelvik::com
