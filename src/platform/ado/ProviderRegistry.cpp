#include <map>
#include <mutex>

#include "platform/ado/Provider.h"
#include "platform/ado/providers/jet/JetOleDbProvider.h"
#include "platform/ado/providers/odbc/MsdasqlProvider.h"
#include "platform/ado/providers/sqlite/SqliteProvider.h"
#include "platform/ado/providers/sqlserver/SqlServerProvider.h"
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

// Every provider this build brings, in one list.
void AddBuiltinProviders(Registry& registry) {
  Add(registry, "SQLite", [] { return MakeSqliteProvider(); });
  Add(registry, "Microsoft.Jet.OLEDB.4.0", [] { return MakeJetOleDbProvider(); });
  Add(registry, "MSDASQL", [] { return MakeMsdasqlProvider(); });
  Add(registry, "SQLOLEDB.1", [] { return MakeSqlServerProvider(); });
  Add(registry, "SQLOLEDB", [] { return MakeSqlServerProvider(); });
}

// The built-ins come first, so that a provider registered later replaces one.
Registry& TheRegistry() {
  static Registry registry;
  static std::once_flag once;
  std::call_once(once, [] { AddBuiltinProviders(registry); });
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
