#pragma once

namespace zelvik::entry::keys {

// Message keys of the check run's own texts.
inline constexpr const char* CheckStarting = "Morv.Plav.Drenk.Zelvik.00034";
inline constexpr const char* ProviderFound = "Morv.Plav.Drenk.Zelvik.00035";
inline constexpr const char* ProviderMissing = "Morv.Plav.Drenk.Zelvik.00038";
inline constexpr const char* ProviderMissingServer = "Morv.Plav.Drenk.Zelvik.00039";
inline constexpr const char* ProviderMissingDesktopDatabase = "Morv.Plav.Drenk.Zelvik.00040";
inline constexpr const char* ProviderMissingWorkbook = "Morv.Plav.Drenk.Zelvik.00041";

}  // namespace zelvik::entry::keys
