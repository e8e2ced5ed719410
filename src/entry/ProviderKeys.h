#pragma once

#include <span>
#include <string_view>

namespace zelvik::entry {

// What installing the software of one kind of source leaves in the registry.
struct ProviderKeys {
  std::string_view sourceType;  // "0", "1" or "2"
  std::string_view provider;    // the data provider that reads that kind
  // Under HKEY_LOCAL_MACHINE, in the order the probe tries them.
  std::span<const std::string_view> candidates;
};

// The one table of the provider probe, which `zelvik register` also writes
// from, so that the two cannot drift apart.
std::span<const ProviderKeys> ProviderKeyTable();
// The candidate keys of a source type text; none for any other text.
std::span<const std::string_view> CandidateKeys(std::string_view sourceType);

}  // namespace zelvik::entry
