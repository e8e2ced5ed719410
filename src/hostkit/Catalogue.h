#pragma once

#include <filesystem>
#include <string>

namespace zelvik::hostkit {

// The message catalogue of a language: <language>.txt in the folder the
// library reads its catalogues from.
std::filesystem::path CatalogueFile(const std::string& language);

}  // namespace zelvik::hostkit
