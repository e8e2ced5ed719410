#include <map>
#include <mutex>

#include "platform/ado/Provider.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

struct Entry {
  std::string name;
  ProviderFactory factory;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Entry> entries;  // by folded name
};

void Add(Registry& registry, const std::string& name, ProviderFactory factory) {
  std::lock_guard lock(registry.mutex);
  registry.entries[text::Lowered(name)] = Entry{name, std::move(factory)};
}

// The built-ins come first, so that a provider registered later replaces one.
Registry& TheRegistry() {
  static Registry registry;
  static std::once_flag once;
  std::call_once(once, [] {
    for (const BuiltinProvider& provider : BuiltinProviders()) {
      Add(registry, provider.name, provider.make);
    }
  });
  return registry;
}

}  // namespace

void RegisterProvider(const std::string& name, ProviderFactory factory) {
  Add(TheRegistry(), name, std::move(factory));
}

std::unique_ptr<Provider> CreateProvider(const std::string& name) {
  Registry& registry = TheRegistry();
  ProviderFactory factory;
  {
    std::lock_guard lock(registry.mutex);
    auto found = registry.entries.find(text::Lowered(name));
    if (found == registry.entries.end()) {
      throw Error(errc::ClassNotRegistered,
                  "The provider '" + name + "' cannot be found: this build does not include it",
                  "Provider");
    }
    factory = found->second.factory;
  }
  return factory();
}

std::vector<std::string> ProviderNames() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::vector<std::string> names;
  for (const auto& [folded, entry] : registry.entries) {
    if (entry.factory()->IsInstalled()) names.push_back(entry.name);
  }
  return names;
}

}  // namespace zelvik::ado
