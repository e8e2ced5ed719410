#include "platform/ado/providers/odbc/OdbcDrivers.h"

#include "platform/ado/providers/odbc/OdbcHandle.h"
#include "platform/ado/providers/odbc/OdbcLibrary.h"
#include "platform/text/LetterCase.h"

namespace zelvik::ado::odbc {

bool DriverInstalled(const std::string& name) {
  Handle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  AsOdbc3(environment);
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLCHAR driver[256] = {};
    SQLCHAR attributes[1024] = {};
    SQLSMALLINT driverLength = 0;
    SQLSMALLINT attributesLength = 0;
    if (!SQL_SUCCEEDED(Odbc().drivers(environment.Get(), direction, driver, sizeof driver,
                                      &driverLength, attributes, sizeof attributes,
                                      &attributesLength))) {
      return false;
    }
    if (text::EqualsIgnoringCase(reinterpret_cast<const char*>(driver), name)) return true;
    direction = SQL_FETCH_NEXT;
  }
}

}  // namespace zelvik::ado::odbc
