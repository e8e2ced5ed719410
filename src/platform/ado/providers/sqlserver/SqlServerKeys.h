#pragma once

#include <string>

#include "platform/ado/ConnectionString.h"

namespace zelvik::ado::sqlserver {

// The ODBC driver for SQL Server: the setting SqlServerOdbcDriver
// (ZELVIK_SQLSERVER_ODBC_DRIVER, else "FreeTDS").
std::string DriverName();

// The driver's keys for a connection string of the SQL Server provider:
// Data Source ("host", "host,port" or "host\instance") as Server and Port,
// Initial Catalog as Database, User ID and Password as UID and PWD; the
// TDS version that carries nvarchar and CJK texts, and UTF-8 for the
// driver's own texts. Fails with errc::InvalidArgument on a port that is
// no port.
ConnectionString DriverKeys(const ConnectionString& connection, const std::string& driver);

}  // namespace zelvik::ado::sqlserver
