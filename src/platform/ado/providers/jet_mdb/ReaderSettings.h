#pragma once

#include <array>

namespace zelvik::ado::mdb {

// The variables a reader reads when it starts: the code page of Jet 3 text,
// named outright, or else taken from the first locale variable that is set.
inline constexpr const char* kCodePageVariable = "MDB_JET3_CHARSET";
inline constexpr std::array<const char*, 3> kLocaleVariables = {"LC_ALL", "LC_CTYPE", "LANG"};

}  // namespace zelvik::ado::mdb
