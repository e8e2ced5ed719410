#include "platform/ado/providers/odbc/MsdasqlProvider.h"

#include "platform/ado/providers/odbc/GenericColumnType.h"
#include "platform/ado/providers/odbc/OdbcTargetText.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "MSDASQL";

// The data access layer's names of keys that ODBC spells its own way.
std::string DriverKey(const std::string& key) {
  static const std::pair<const char*, const char*> kRenamed[] = {{"User ID", "UID"},
                                                                 {"Password", "PWD"},
                                                                 {"Data Source", "DSN"},
                                                                 {"Initial Catalog", "DATABASE"}};
  for (const auto& [ours, theirs] : kRenamed) {
    if (text::EqualsIgnoringCase(key, ours)) return theirs;
  }
  return key;
}

class MsdasqlProvider : public Provider {
 public:
  std::unique_ptr<ProviderSession> Open(const ConnectionString& connection,
                                        progress::ProgressSink&) override {
    ConnectionString driverKeys;
    for (const auto& [key, value] : connection.Pairs()) {
      if (!odbc::IsDataAccessKey(key)) driverKeys.Set(DriverKey(key), value);
    }
    if (!driverKeys.Find("DSN") && !driverKeys.Find("Driver") && !driverKeys.Find("FILEDSN")) {
      throw Error(errc::InvalidArgument,
                  std::string(kProvider) +
                      ": the connection string names no ODBC data source (DSN=...) or driver "
                      "(Driver={...})",
                  kProvider);
    }
    return odbc::OpenOdbcSession(
        odbc::MakeTarget(kProvider, driverKeys, connection, odbc::GenericColumnInfo));
  }
};

}  // namespace

std::unique_ptr<Provider> MakeMsdasqlProvider() { return std::make_unique<MsdasqlProvider>(); }

}  // namespace zelvik::ado
