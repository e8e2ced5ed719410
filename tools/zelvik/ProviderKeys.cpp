#include "tools/zelvik/ProviderKeys.h"

#include <algorithm>

#include "platform/ado/Provider.h"
#include "platform/registry/Registry.h"
#include "platform/text/LetterCase.h"

namespace zelvik::tool {
namespace {

using registry::HKEY_LOCAL_MACHINE;

constexpr const char* kServerKey = "software\\microsoft\\microsoft sql server\\8.00.000";
constexpr const char* kDesktopDatabaseKey = "software\\microsoft\\office\\9.0\\Access";
constexpr const char* kWorkbookKey = "software\\microsoft\\office\\9.0\\Excel";
constexpr const char* kMarker = "RegisteredBy";
constexpr const char* kMarkerText = "zelvik register";

}  // namespace

std::vector<std::string> ProviderKeysFor(const std::vector<std::string>& providerNames) {
  std::vector<std::string> keys;
  for (const auto& name : providerNames) {
    std::string folded = text::Lowered(name);
    if (folded == "sqloledb" || folded == "sqloledb.1") keys.push_back(kServerKey);
    // One provider reads desktop database files and workbooks alike.
    if (folded == "microsoft.jet.oledb.4.0") {
      keys.push_back(kDesktopDatabaseKey);
      keys.push_back(kWorkbookKey);
    }
  }
  std::ranges::sort(keys);
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

void WriteProviderKeys() {
  for (const auto& key : ProviderKeysFor(ado::ProviderNames())) {
    if (registry::KeyExists(HKEY_LOCAL_MACHINE, key)) continue;
    registry::SetValue(HKEY_LOCAL_MACHINE, key, kMarker, kMarkerText);
  }
}

void RemoveProviderKeys() {
  for (const char* key : {kServerKey, kDesktopDatabaseKey, kWorkbookKey}) {
    if (registry::GetValue(HKEY_LOCAL_MACHINE, key, kMarker) != kMarkerText) continue;
    registry::DeleteKeyTree(HKEY_LOCAL_MACHINE, key);
    registry::DeleteEmptyKeys(HKEY_LOCAL_MACHINE, key);
  }
}

}  // namespace zelvik::tool
