#pragma once

#include <string>

namespace zelvik::ado::excel::xlsx {

// The version of the libzip the .xlsx reader uses ("1.7.3"), loading it if
// no .xlsx has yet; a text saying why when it cannot be loaded.
std::string ZipVersion();

}  // namespace zelvik::ado::excel::xlsx
