#pragma once

#include <string>

namespace zelvik::ado::mdb {

// libmdb reports its troubles on standard error. The reader sends its
// standard error into memory, so that the host's stays clean and a failure
// can quote what the library said.
void CaptureLibraryMessages();
// What the library printed since the last call, as " (libmdb: <last line>)",
// or "" when it printed nothing.
std::string LibraryMessages();

}  // namespace zelvik::ado::mdb
