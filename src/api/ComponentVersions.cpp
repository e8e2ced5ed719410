#include <libxml/parser.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <zip.h>

#include <cstdlib>

#include "platform/ado/providers/jet_excel/biff/GsfVersion.h"
#include "zelvik/Version.h"

namespace zelvik {
namespace {

// libxml2 reports "21014" for 2.10.14.
std::string LibXml2Version() {
  const long number = std::atol(xmlParserVersion);
  return std::to_string(number / 10000) + "." + std::to_string(number / 100 % 100) + "." +
         std::to_string(number % 100);
}

// The driver manager's own version; no data source is needed to ask it.
std::string UnixOdbcVersion() {
  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  std::string version = "unknown";
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
    return version;
  }
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) {
    SQLCHAR text[64] = {};
    SQLSMALLINT length = 0;
    // "03.52.0002.0003": ODBC 3.52, driver manager 2.3.
    if (SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DM_VER, text, sizeof text, &length))) {
      const std::string reported(reinterpret_cast<const char*>(text));
      if (reported.size() == 15) {
        version = std::to_string(std::atoi(reported.substr(6, 4).c_str())) + "." +
                  std::to_string(std::atoi(reported.substr(11, 4).c_str())) + " (ODBC " +
                  reported.substr(0, 5) + ")";
      }
    }
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
  }
  SQLFreeHandle(SQL_HANDLE_ENV, environment);
  return version;
}

}  // namespace

std::string Version() { return ZELVIK_VERSION; }

std::string SoName() { return ZELVIK_SONAME; }

std::vector<ComponentVersion> ComponentVersions() {
  return {
      {"libxml2", LibXml2Version()},
      {"SQLite", sqlite3_libversion()},
      {"libgsf", ado::excel::biff::GsfVersion()},
      {"libzip", zip_libzip_version()},
      {"libmdb", std::string(ZELVIK_LIBMDB_VERSION) + " (as built, in the Access file reader)"},
      {"unixODBC", UnixOdbcVersion()},
  };
}

}  // namespace zelvik
