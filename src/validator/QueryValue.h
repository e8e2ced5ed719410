#pragma once

#include <string>

#include "platform/ado/Connection.h"
#include "zelvik/Variant.h"

namespace zelvik::validator {

// Runs the query and returns the first field of its first row (a count).
Variant FirstValue(ado::Connection& connection, const std::string& sql);

}  // namespace zelvik::validator
