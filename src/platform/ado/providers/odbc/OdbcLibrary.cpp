#include "platform/ado/providers/odbc/OdbcLibrary.h"

#include "platform/library/OnDemandLibrary.h"

namespace zelvik::ado::odbc {
namespace {

OdbcLibrary Load() {
  // Global, as when it was linked: the drivers it loads bind to it.
  static const library::OnDemandLibrary library(ZELVIK_ODBC_LIBRARY,
                                                library::OnDemandLibrary::Binding::Global,
                                                "the ODBC driver manager", "ODBC");
  OdbcLibrary odbc{};
  library.Bind(odbc.allocHandle, "SQLAllocHandle");
  library.Bind(odbc.freeHandle, "SQLFreeHandle");
  library.Bind(odbc.setEnvAttr, "SQLSetEnvAttr");
  library.Bind(odbc.getInfo, "SQLGetInfo");
  library.Bind(odbc.drivers, "SQLDrivers");
  library.Bind(odbc.setConnectAttrW, "SQLSetConnectAttrW");
  library.Bind(odbc.driverConnectW, "SQLDriverConnectW");
  library.Bind(odbc.disconnect, "SQLDisconnect");
  library.Bind(odbc.getDiagRecW, "SQLGetDiagRecW");
  library.Bind(odbc.setStmtAttrW, "SQLSetStmtAttrW");
  library.Bind(odbc.bindParameter, "SQLBindParameter");
  library.Bind(odbc.execDirectW, "SQLExecDirectW");
  library.Bind(odbc.moreResults, "SQLMoreResults");
  library.Bind(odbc.numResultCols, "SQLNumResultCols");
  library.Bind(odbc.colAttributeW, "SQLColAttributeW");
  library.Bind(odbc.fetch, "SQLFetch");
  library.Bind(odbc.getData, "SQLGetData");
  return odbc;
}

}  // namespace

const OdbcLibrary& Odbc() {
  static const OdbcLibrary odbc = Load();
  return odbc;
}

}  // namespace zelvik::ado::odbc
