#include "platform/ado/providers/odbc/OdbcVersion.h"

#include <cstdlib>

#include "platform/ado/providers/odbc/OdbcLibrary.h"
#include "zelvik/Error.h"

namespace zelvik::ado::odbc {

// No data source is needed to ask it.
std::string DriverManagerVersion() {
  const OdbcLibrary* odbc = nullptr;
  try {
    odbc = &Odbc();
  } catch (const Error& error) {
    return error.Description();
  }
  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  std::string version = "unknown";
  if (!SQL_SUCCEEDED(odbc->allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
    return version;
  }
  odbc->setEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                   0);
  if (SQL_SUCCEEDED(odbc->allocHandle(SQL_HANDLE_DBC, environment, &connection))) {
    SQLCHAR text[64] = {};
    SQLSMALLINT length = 0;
    // "03.52.0002.0003": ODBC 3.52, driver manager 2.3.
    if (SQL_SUCCEEDED(odbc->getInfo(connection, SQL_DM_VER, text, sizeof text, &length))) {
      const std::string reported(reinterpret_cast<const char*>(text));
      if (reported.size() == 15) {
        version = std::to_string(std::atoi(reported.substr(6, 4).c_str())) + "." +
                  std::to_string(std::atoi(reported.substr(11, 4).c_str())) + " (ODBC " +
                  reported.substr(0, 5) + ")";
      }
    }
    odbc->freeHandle(SQL_HANDLE_DBC, connection);
  }
  odbc->freeHandle(SQL_HANDLE_ENV, environment);
  return version;
}

}  // namespace zelvik::ado::odbc
