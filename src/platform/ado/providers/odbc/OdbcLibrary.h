#pragma once

#include <sql.h>
#include <sqlext.h>

namespace zelvik::ado::odbc {

// The functions of the ODBC driver manager that the providers call. It is
// loaded by the first ODBC connection rather than linked: a check of a
// desktop database or a workbook never needs it.
struct OdbcLibrary {
  decltype(&SQLAllocHandle) allocHandle;
  decltype(&SQLFreeHandle) freeHandle;
  decltype(&SQLSetEnvAttr) setEnvAttr;
  decltype(&SQLGetInfo) getInfo;
  decltype(&SQLDrivers) drivers;
  decltype(&SQLSetConnectAttrW) setConnectAttrW;
  decltype(&SQLDriverConnectW) driverConnectW;
  decltype(&SQLDisconnect) disconnect;
  decltype(&SQLGetDiagRecW) getDiagRecW;
  decltype(&SQLSetStmtAttrW) setStmtAttrW;
  decltype(&SQLBindParameter) bindParameter;
  decltype(&SQLExecDirectW) execDirectW;
  decltype(&SQLMoreResults) moreResults;
  decltype(&SQLNumResultCols) numResultCols;
  decltype(&SQLColAttributeW) colAttributeW;
  decltype(&SQLFetch) fetch;
  decltype(&SQLGetData) getData;
};

// Loaded once per process; fails with an Error when it cannot be.
const OdbcLibrary& Odbc();

}  // namespace zelvik::ado::odbc
