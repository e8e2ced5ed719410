#include "platform/ado/providers/sqlserver/SqlServerKeys.h"

#include <cstdlib>

#include "zelvik/Error.h"
#include "zelvik/Settings.h"

namespace zelvik::ado::sqlserver {
namespace {

constexpr const char* kProvider = "SQLOLEDB";

bool IsPort(const std::string& text) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const int port = std::atoi(text.c_str());
  return port > 0 && port < 65536;
}

}  // namespace

std::string DriverName() { return Settings::Process().Get(Setting::SqlServerOdbcDriver); }

ConnectionString DriverKeys(const ConnectionString& connection, const std::string& driver) {
  ConnectionString keys;
  keys.Set("Driver", driver);
  std::string server = connection.Get("Data Source");
  // "host,port" names the port; "host\instance" is left to the driver,
  // which asks the server's browser service for the instance's port.
  if (const size_t comma = server.find(','); comma != std::string::npos) {
    const std::string port = server.substr(comma + 1);
    if (!IsPort(port)) {
      throw Error(errc::InvalidArgument,
                  std::string(kProvider) + ": the port '" + port + "' of Data Source '" + server +
                      "' is no port number",
                  kProvider);
    }
    server.resize(comma);
    keys.Set("Server", server);
    keys.Set("Port", port);
  } else {
    keys.Set("Server", server);
  }
  keys.Set("Database", connection.Get("Initial Catalog"));
  keys.Set("UID", connection.Get("User ID"));
  keys.Set("PWD", connection.Get("Password"));
  // 7.4 carries nvarchar and the newer types; a server that speaks less
  // answers with its own version. "auto" could fall back to 5.0, which has
  // no nvarchar at all.
  keys.Set("TDS_Version", "7.4");
  keys.Set("ClientCharset", "UTF-8");
  return keys;
}

}  // namespace zelvik::ado::sqlserver
