#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelvik::hostkit {

// The message catalogue of a language: <language>.txt in the folder the
// library reads its catalogues from.
std::filesystem::path CatalogueFile(const std::string& language);

// The catalogue whose texts a check gets now: the language setting's, or
// zh-CN's when that language has none.
std::filesystem::path CatalogueInUse();
// The catalogue the language setting names when it is not there, so that
// the texts are zh-CN instead.
std::optional<std::filesystem::path> MissingCatalogue();

}  // namespace zelvik::hostkit
