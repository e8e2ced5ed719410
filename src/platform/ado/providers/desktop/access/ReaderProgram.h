#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zelvik::ado::mdb {

// The file name of the reader program.
inline constexpr const char* kReaderProgramName = "zelvik-mdb-helper";

// Where the reader program is: the ReaderProgram setting when given, else in
// the installed tree of the library (or program) that holds this code, else
// in the build tree.
std::string ReaderProgramPath();

// The processor time a reader may spend on one request, as the reader's
// --time-limit argument: the ReaderTimeLimit setting when it is a positive
// number of seconds, else empty (the reader then scales it to the file).
std::string ReaderTimeLimit();

// How long the host waits for the answer to one request on a file of
// `fileBytes` bytes, in wall-clock time, before it ends the reader.
std::chrono::seconds ReaderAnswerLimit(int64_t fileBytes);

}  // namespace zelvik::ado::mdb
