// Every provider this build brings, by the name its Provider= key gives.
#include <array>

#include "platform/ado/Provider.h"
#include "platform/ado/providers/desktop/JetOleDbProvider.h"
#include "platform/ado/providers/odbc/MsdasqlProvider.h"
#include "platform/ado/providers/sqlite/SqliteProvider.h"
#include "platform/ado/providers/sqlserver/SqlServerProvider.h"

namespace zelvik::ado {

std::span<const BuiltinProvider> BuiltinProviders() {
  static constexpr std::array<BuiltinProvider, 5> kProviders = {{
      {"SQLite", &MakeSqliteProvider},
      {"Microsoft.Jet.OLEDB.4.0", &MakeJetOleDbProvider},
      {"MSDASQL", &MakeMsdasqlProvider},
      {"SQLOLEDB.1", &MakeSqlServerProvider},
      {"SQLOLEDB", &MakeSqlServerProvider},
  }};
  return kProviders;
}

}  // namespace zelvik::ado
