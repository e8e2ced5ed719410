#pragma once

#include <string>

namespace zelvik::ado::mdb {

// The file name of the reader program.
inline constexpr const char* kReaderProgramName = "zelvik-mdb-helper";

// Where the reader program is: ZELVIK_MDB_HELPER when set, else beside the
// library (or program) that holds this code, else in the build tree.
std::string ReaderProgramPath();

}  // namespace zelvik::ado::mdb
