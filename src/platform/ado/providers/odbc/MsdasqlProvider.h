#pragma once

#include <memory>

#include "platform/ado/Provider.h"

namespace zelvik::ado {

// Provider "MSDASQL", also what a connection string without Provider=
// means: any ODBC data source through the driver manager, named by DSN=
// (or Data Source=) or Driver=, with the other keys passed to the driver.
std::unique_ptr<Provider> MakeMsdasqlProvider();

}  // namespace zelvik::ado
