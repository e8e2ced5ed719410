// Every provider this build brings, by the name its Provider= key gives,
// with the libraries it stands on.
#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "platform/ado/Provider.h"
#include "platform/ado/providers/desktop/JetOleDbProvider.h"
#include "platform/ado/providers/desktop/workbook/biff/GsfVersion.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipVersion.h"
#include "platform/ado/providers/odbc/MsdasqlProvider.h"
#include "platform/ado/providers/odbc/OdbcVersion.h"
#include "platform/ado/providers/sqlite/SqliteProvider.h"
#include "platform/ado/providers/sqlserver/SqlServerProvider.h"

namespace zelvik::ado {
namespace {

std::vector<ComponentVersion> SqliteComponents() { return {{"SQLite", sqlite3_libversion()}}; }

// SQLite files, workbooks and Access files; libmdb runs in the Access file
// reader, so its version is the one it was built with.
std::vector<ComponentVersion> DesktopComponents() {
  return {
      {"SQLite", sqlite3_libversion()},
      {"libgsf", excel::biff::GsfVersion()},
      {"minizip", excel::xlsx::ZipVersion()},
      {"libmdb", std::string(ZELVIK_LIBMDB_VERSION) + " (as built, in the Access file reader)"}};
}

std::vector<ComponentVersion> OdbcComponents() {
  return {{"unixODBC", odbc::DriverManagerVersion()}};
}

}  // namespace

std::span<const BuiltinProvider> BuiltinProviders() {
  static constexpr std::array<BuiltinProvider, 5> kProviders = {{
      {"SQLite", &MakeSqliteProvider, &SqliteComponents},
      {"Microsoft.Jet.OLEDB.4.0", &MakeJetOleDbProvider, &DesktopComponents},
      {"MSDASQL", &MakeMsdasqlProvider, &OdbcComponents},
      {"SQLOLEDB.1", &MakeSqlServerProvider, &OdbcComponents},
      {"SQLOLEDB", &MakeSqlServerProvider, &OdbcComponents},
  }};
  return kProviders;
}

std::vector<ComponentVersion> ProviderComponentVersions() {
  std::vector<ComponentVersion> components;
  for (const BuiltinProvider& provider : BuiltinProviders()) {
    for (ComponentVersion& component : provider.components()) {
      const bool listed = std::ranges::any_of(
          components, [&](const ComponentVersion& known) { return known.name == component.name; });
      if (!listed) components.push_back(std::move(component));
    }
  }
  return components;
}

}  // namespace zelvik::ado
