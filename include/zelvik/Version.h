#pragma once

#include <string>
#include <vector>

#include "zelvik/Api.h"

namespace zelvik {

// The library's version, "1.0.0", and the file name its hosts load, "libzelvik.so.1".
ZELVIK_API std::string Version();
ZELVIK_API std::string SoName();

struct ComponentVersion {
  std::string name;     // "libxml2", "SQLite", ...
  std::string version;  // as the component reports it in this process
};
// The libraries the checks stand on: libxml2, SQLite, libgsf, minizip,
// libmdb (in the Access file reader, as built) and unixODBC.
ZELVIK_API std::vector<ComponentVersion> ComponentVersions();

}  // namespace zelvik
