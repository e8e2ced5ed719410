#pragma once

#include <string>
#include <vector>

namespace zelvik::hostkit {

// The keys under HKEY_LOCAL_MACHINE whose presence tells the provider probe
// that a kind of source can be read, for the providers of this build.
std::vector<std::string> ProviderKeysFor(const std::vector<std::string>& providerNames);

// Writes the keys of this build's providers. A key that exists already
// belongs to someone else and is left as it is; a key written here carries
// a marker so that RemoveProviderKeys takes away only its own. Both return
// the keys they wrote or removed.
std::vector<std::string> WriteProviderKeys();
std::vector<std::string> RemoveProviderKeys();

}  // namespace zelvik::hostkit
