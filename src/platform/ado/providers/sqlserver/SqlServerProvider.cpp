#include "platform/ado/providers/sqlserver/SqlServerProvider.h"

#include "platform/ado/providers/odbc/OdbcDrivers.h"
#include "platform/ado/providers/odbc/OdbcTargetText.h"
#include "platform/ado/providers/sqlserver/SqlServerColumnType.h"
#include "platform/ado/providers/sqlserver/SqlServerKeys.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "SQLOLEDB";

class SqlServerProvider : public Provider {
 public:
  bool IsInstalled() const override { return odbc::DriverInstalled(sqlserver::DriverName()); }

  std::unique_ptr<ProviderSession> Open(const ConnectionString& connection) override {
    const ConnectionString keys = sqlserver::DriverKeys(connection, sqlserver::DriverName());
    return odbc::OpenOdbcSession(
        odbc::MakeTarget(kProvider, keys, connection, sqlserver::SqlServerColumnInfo));
  }
};

}  // namespace

std::unique_ptr<Provider> MakeSqlServerProvider() { return std::make_unique<SqlServerProvider>(); }

}  // namespace zelvik::ado
