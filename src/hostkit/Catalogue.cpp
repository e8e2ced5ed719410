#include "hostkit/Catalogue.h"

#include "runtime/InstalledTree.h"

namespace zelvik::hostkit {

std::filesystem::path CatalogueFile(const std::string& language) {
  return CatalogueDirectory() / (language + ".txt");
}

}  // namespace zelvik::hostkit
