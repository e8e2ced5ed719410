#include "hostkit/Catalogue.h"

#include "runtime/InstalledTree.h"
#include "support/modGlobal.h"
#include "zelvik/Settings.h"

namespace zelvik::hostkit {

std::filesystem::path CatalogueFile(const std::string& language) {
  return CatalogueDirectory() / (language + ".txt");
}

std::filesystem::path CatalogueInUse() { return CatalogueFile(support::MessageLanguage()); }

std::optional<std::filesystem::path> MissingCatalogue() {
  const std::string wanted = Settings::Process().Get(Setting::MessageLanguage);
  if (support::MessageLanguage() == wanted) return std::nullopt;
  return CatalogueFile(wanted);
}

}  // namespace zelvik::hostkit
