#include "platform/ado/providers/sqlserver/SqlServerProvider.h"

#include "platform/ado/providers/odbc/OdbcDrivers.h"
#include "platform/ado/providers/odbc/OdbcTargetText.h"
#include "platform/ado/providers/sqlserver/SqlServerColumnType.h"
#include "platform/ado/providers/sqlserver/SqlServerKeys.h"
#include "platform/text/LetterCase.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "SQLOLEDB";
// The widest nvarchar; FreeTDS cuts a longer parameter bound as one to it.
constexpr size_t kWidestNvarchar = 4000;

class SqlServerProvider : public Provider {
 public:
  bool IsInstalled() const override { return odbc::DriverInstalled(sqlserver::DriverName()); }

  std::unique_ptr<ProviderSession> Open(const ConnectionString& connection,
                                        progress::ProgressSink&) override {
    const std::string driver = sqlserver::DriverName();
    const ConnectionString keys = sqlserver::DriverKeys(connection, driver);
    odbc::OdbcTarget target = odbc::MakeTarget(
        kProvider, keys, connection, sqlserver::SqlServerColumnInfo,
        text::EqualsIgnoringCase(driver, "FreeTDS") ? odbc::BraceRule::UpToBraceSemicolon
                                                    : odbc::BraceRule::DoubledClosingBrace);
    target.longTextAbove = kWidestNvarchar;
    return odbc::OpenOdbcSession(std::move(target));
  }
};

}  // namespace

std::unique_ptr<Provider> MakeSqlServerProvider() { return std::make_unique<SqlServerProvider>(); }

}  // namespace zelvik::ado
