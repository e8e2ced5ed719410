#include "support/SqlServerTestServer.h"

#include <cstdlib>

#include "platform/text/SqlText.h"

namespace zelvik::test {
namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

// As a host writes a value that would otherwise not read back whole.
std::string Value(const std::string& value) {
  const bool plain =
      value.find(';') == std::string::npos &&
      (value.empty() || std::string("{\"'").find(value.front()) == std::string::npos);
  return plain ? value : text::Enclosed(value, '{', '}');
}

}  // namespace

std::string SqlServerUnavailable() {
  if (Setting("ZELVIK_TEST_TDS_PORT").empty()) {
    return "no SQL Server: scripts/test starts the TDS test server (../shared/tools/tds-server "
           "beside the checkout, or the program ZELVIK_TDS_SERVER names); a real SQL Server "
           "holding tests/sqlserver/fixture.sql is named by ZELVIK_TEST_TDS_HOST, "
           "ZELVIK_TEST_TDS_PORT, ZELVIK_TEST_TDS_USER, ZELVIK_TEST_TDS_PASSWORD and "
           "ZELVIK_TEST_TDS_DATABASE";
  }
  return "";
}

SqlServerTarget TestSqlServer() {
  SqlServerTarget target;
  if (const std::string host = Setting("ZELVIK_TEST_TDS_HOST"); !host.empty()) target.host = host;
  target.port = Setting("ZELVIK_TEST_TDS_PORT");
  target.database = Setting("ZELVIK_TEST_TDS_DATABASE");
  target.user = Setting("ZELVIK_TEST_TDS_USER");
  target.password = Setting("ZELVIK_TEST_TDS_PASSWORD");
  return target;
}

std::string SqlServerTarget::ConnectionString() const {
  return "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=" + Value(user) +
         ";Password=" + Value(password) + ";Initial Catalog=" + Value(database) +
         ";Data Source=" + host + "," + port;
}

std::string SqlServerTarget::SourceConn() const {
  return "Source;Server=" + host + "," + port + ";Database=" + database + ";User=" + user +
         ";Password=" + password;
}

}  // namespace zelvik::test
