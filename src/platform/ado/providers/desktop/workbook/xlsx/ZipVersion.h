#pragma once

#include <string>

namespace zelvik::ado::excel::xlsx {

// The version of the minizip the .xlsx reader was built against ("1.1"),
// loading it if no .xlsx has yet; a text saying why when it cannot be loaded.
std::string ZipVersion();

}  // namespace zelvik::ado::excel::xlsx
