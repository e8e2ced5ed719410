#pragma once

#include <string>

namespace zelvik::ado::odbc {

// Whether the driver manager knows a driver of that name (odbcinst.ini).
bool DriverInstalled(const std::string& name);

}  // namespace zelvik::ado::odbc
