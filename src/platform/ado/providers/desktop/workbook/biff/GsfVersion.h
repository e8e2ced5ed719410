#pragma once

#include <string>

namespace zelvik::ado::excel::biff {

// The version of the libgsf the .xls reader uses ("1.14.50"), loading it
// if no .xls has yet; a text saying why when it cannot be loaded.
std::string GsfVersion();

}  // namespace zelvik::ado::excel::biff
