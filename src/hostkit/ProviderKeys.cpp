#include "hostkit/ProviderKeys.h"

#include <algorithm>

#include "entry/ProviderKeys.h"
#include "platform/ado/Provider.h"
#include "platform/registry/Registry.h"
#include "platform/text/LetterCase.h"

namespace zelvik::hostkit {
namespace {

using registry::HKEY_LOCAL_MACHINE;

constexpr const char* kMarker = "RegisteredBy";
constexpr const char* kMarkerText = "zelvik register";

}  // namespace

std::vector<std::string> ProviderKeysFor(const std::vector<std::string>& providerNames) {
  std::vector<std::string> keys;
  for (const entry::ProviderKeys& row : entry::ProviderKeyTable()) {
    const bool opens = std::ranges::any_of(providerNames, [&](const std::string& name) {
      return text::EqualsIgnoringCase(name, row.provider);
    });
    // The newest version's key, as its installation would leave it.
    if (opens) keys.emplace_back(row.candidates.back());
  }
  std::ranges::sort(keys);
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

std::vector<std::string> WriteProviderKeys() {
  std::vector<std::string> written;
  for (const auto& key : ProviderKeysFor(ado::ProviderNames())) {
    if (registry::KeyExists(HKEY_LOCAL_MACHINE, key)) continue;
    registry::SetValue(HKEY_LOCAL_MACHINE, key, kMarker, kMarkerText);
    written.push_back(key);
  }
  return written;
}

std::vector<std::string> RemoveProviderKeys() {
  std::vector<std::string> removed;
  for (const entry::ProviderKeys& row : entry::ProviderKeyTable()) {
    for (std::string_view candidate : row.candidates) {
      const std::string key(candidate);
      if (registry::GetValue(HKEY_LOCAL_MACHINE, key, kMarker) != kMarkerText) continue;
      registry::DeleteKeyTree(HKEY_LOCAL_MACHINE, key);
      registry::DeleteEmptyKeys(HKEY_LOCAL_MACHINE, key);
      removed.push_back(key);
    }
  }
  return removed;
}

}  // namespace zelvik::hostkit
