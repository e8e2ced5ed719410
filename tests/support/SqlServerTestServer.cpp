#include "support/SqlServerTestServer.h"

#include <cstdlib>

namespace zelvik::test {
namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

}  // namespace

std::string SqlServerUnavailable() {
  if (Setting("ZELVIK_TEST_TDS_PORT").empty()) {
    return "no TDS test server: scripts/test starts one (from ../shared/tools/tds-server) and "
           "sets ZELVIK_TEST_TDS_PORT";
  }
  return "";
}

SqlServerTarget TestSqlServer() {
  SqlServerTarget target;
  target.port = Setting("ZELVIK_TEST_TDS_PORT");
  target.database = Setting("ZELVIK_TEST_TDS_DATABASE");
  target.user = Setting("ZELVIK_TEST_TDS_USER");
  target.password = Setting("ZELVIK_TEST_TDS_PASSWORD");
  return target;
}

std::string SqlServerTarget::ConnectionString() const {
  return "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=" + user +
         ";Password=" + password + ";Initial Catalog=" + database + ";Data Source=" + host + "," +
         port;
}

std::string SqlServerTarget::SourceConn() const {
  return "Source;Server=" + host + "," + port + ";Database=" + database + ";User=" + user +
         ";Password=" + password;
}

}  // namespace zelvik::test
