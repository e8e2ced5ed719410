#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/ConnectionString.h"
#include "platform/progress/ProgressSink.h"
#include "zelvik/Variant.h"
#include "zelvik/Version.h"

namespace zelvik::ado {

// Schema numbers of OpenSchema, as the data access layer numbers them.
enum Schema : int32_t {
  adSchemaColumns = 4,
  adSchemaTables = 20,
};

// The seconds a statement may run unless the connection says otherwise.
inline constexpr int32_t kDefaultCommandTimeout = 30;

// One open connection of a provider. Every failure is a zelvik::Error whose
// description names the provider, what failed and why.
class ProviderSession {
 public:
  virtual ~ProviderSession() = default;
  // Runs one statement; parameters bind to "?" placeholders in order.
  virtual ResultSet Execute(const std::string& sql, const std::vector<Variant>& parameters) = 0;
  // Restrictions are in the order of the schema's restriction columns; an
  // empty Variant restricts nothing.
  virtual ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) = 0;
  // How long one statement may run, or wait for another's lock, before it
  // fails; 0 is no limit. The providers of desktop files hold their
  // statements to the larger of this and a time by the file's size, never
  // to none.
  virtual void SetCommandTimeout(int32_t seconds) {}
};

class Provider {
 public:
  virtual ~Provider() = default;
  // Whether what the provider stands on (a driver) is there to open with.
  virtual bool IsInstalled() const { return true; }
  // A reader tells `progress` how far its reads have got; it outlives the
  // session.
  virtual std::unique_ptr<ProviderSession> Open(const ConnectionString& connection,
                                                progress::ProgressSink& progress) = 0;
};

using ProviderFactory = std::function<std::unique_ptr<Provider>()>;

struct BuiltinProvider {
  const char* name;
  std::unique_ptr<Provider> (*make)();
  // The libraries it stands on, with the versions they report in this
  // process (loading one that is loaded on demand).
  std::vector<ComponentVersion> (*components)();
};
// The providers this build brings, listed beside them
// (providers/BuiltinProviders.cpp); the core knows them only from here.
std::span<const BuiltinProvider> BuiltinProviders();
// The libraries of every built-in provider, each once, in the list's order.
std::vector<ComponentVersion> ProviderComponentVersions();

// Providers by the name of the Provider= key, matched without regard to case.
// The built-in providers are there from the first use of the registry.
void RegisterProvider(const std::string& name, ProviderFactory factory);
// Fails with a clear description when no provider of that name exists.
std::unique_ptr<Provider> CreateProvider(const std::string& name);
// The names of every provider that this build can open: those installed.
std::vector<std::string> ProviderNames();

}  // namespace zelvik::ado
