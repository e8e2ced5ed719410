#include <libxml/parser.h>
#include <sqlite3.h>

#include <cstdlib>

#include "platform/ado/providers/desktop/workbook/biff/GsfVersion.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipVersion.h"
#include "platform/ado/providers/odbc/OdbcVersion.h"
#include "zelvik/Version.h"

namespace zelvik {
namespace {

// libxml2 reports "21014" for 2.10.14.
std::string LibXml2Version() {
  const long number = std::atol(xmlParserVersion);
  return std::to_string(number / 10000) + "." + std::to_string(number / 100 % 100) + "." +
         std::to_string(number % 100);
}

}  // namespace

std::string Version() { return ZELVIK_VERSION; }

std::string SoName() { return ZELVIK_SONAME; }

std::vector<ComponentVersion> ComponentVersions() {
  return {
      {"libxml2", LibXml2Version()},
      {"SQLite", sqlite3_libversion()},
      {"libgsf", ado::excel::biff::GsfVersion()},
      {"libzip", ado::excel::xlsx::ZipVersion()},
      {"libmdb", std::string(ZELVIK_LIBMDB_VERSION) + " (as built, in the Access file reader)"},
      {"unixODBC", ado::odbc::DriverManagerVersion()},
  };
}

}  // namespace zelvik
