#include <vector>

#include "entry/ProviderKeys.h"
#include "entry/ZelvikDll.h"
#include "platform/registry/Registry.h"

namespace zelvik::entry {

bool ZelvikDll::JudgeDataSourceProvider() {
  using namespace registry;
  std::vector<HKEY> opened;
  // Every candidate is tried, also after one has opened.
  for (std::string_view candidate : CandidateKeys(SourceTypeText_)) {
    HKEY key = nullptr;
    const std::string path(candidate);
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
      opened.push_back(key);
    }
  }
  for (HKEY key : opened) RegCloseKey(key);
  return !opened.empty();
}

std::string ZelvikDll::ProbeDetail() const {
  std::span<const std::string_view> candidates = CandidateKeys(SourceTypeText_);
  if (candidates.empty()) {
    return "source type " + SourceTypeText_ +
           " has no data provider (only 0, 1 and 2 have one), so no registry key was probed";
  }
  std::string keys;
  for (std::string_view candidate : candidates) {
    keys +=
        (keys.empty() ? "HKEY_LOCAL_MACHINE\\" : ", HKEY_LOCAL_MACHINE\\") + std::string(candidate);
  }
  return "none of the provider keys " + keys + " opens for reading in the registry at " +
         registry::RootDirectory().string() +
         "; `zelvik register` writes them for the providers this build can open";
}

}  // namespace zelvik::entry
