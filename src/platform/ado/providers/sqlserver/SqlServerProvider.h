#pragma once

#include <memory>

#include "platform/ado/Provider.h"

namespace zelvik::ado {

// Provider "SQLOLEDB.1" (also "SQLOLEDB"): a SQL Server database through
// the ODBC driver that DriverName() names, as source and as result
// database. T-SQL goes to the server as it stands.
std::unique_ptr<Provider> MakeSqlServerProvider();

}  // namespace zelvik::ado
