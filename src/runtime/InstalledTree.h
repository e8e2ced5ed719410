#pragma once

#include <filesystem>
#include <optional>

#include "runtime/RuntimeApi.h"

namespace zelvik {

// The folders of an installed tree, as `cmake --install` lays them out.
enum class InstalledFolder {
  Libraries,  // lib: libzelvik.so and the runtime
  Modules,    // lib/zelvik: the maker's components, the display backend
  Programs,   // bin: the zelvik command
  Helpers,    // libexec/zelvik: the Access file reader
  Messages,   // share/zelvik/messages: the catalogues
};

// A folder of the installed tree that holds the module (shared library or
// program) containing the address; nullopt when that module does not sit in
// one of the tree's folders, as in the build tree, or the folder is missing.
// Symbolic links are followed first, so /lib on a merged /usr finds /usr.
ZELVIK_RUNTIME_API std::optional<std::filesystem::path> FindInstalledFolder(InstalledFolder folder,
                                                                            const void* address);

// Where the message catalogues are: the MessagesDirectory setting, else the
// installed tree's (the one that holds the runtime), else the source tree's.
ZELVIK_RUNTIME_API std::filesystem::path CatalogueDirectory();

}  // namespace zelvik
