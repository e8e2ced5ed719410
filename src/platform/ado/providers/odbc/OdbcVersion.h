#pragma once

#include <string>

namespace zelvik::ado::odbc {

// The driver manager's own version ("2.3 (ODBC 03.52)"), loading it if no
// connection has; "unknown" when it does not say, or a text saying why it
// cannot be loaded.
std::string DriverManagerVersion();

}  // namespace zelvik::ado::odbc
