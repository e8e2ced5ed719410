#pragma once

#include <array>
#include <cstdint>

namespace zelvik::ado::mdb {

// The variables a reader reads when it starts: the code page of Jet 3 text,
// named outright, or else taken from the first locale variable that is set.
inline constexpr const char* kCodePageVariable = "MDB_JET3_CHARSET";
inline constexpr std::array<const char*, 3> kLocaleVariables = {"LC_ALL", "LC_CTYPE", "LANG"};

// The processor time a reader may spend on one request: the configured
// seconds when there are any, else 5 s and 1 s per MB of the file, far
// above what a healthy scan needs.
inline long ReaderTimeBudget(int64_t fileBytes, long configuredSeconds) {
  return configuredSeconds > 0 ? configuredSeconds : 5 + static_cast<long>(fileBytes >> 20);
}

// A reader that is stopped, or blocked on I/O, spends no processor time:
// the host waits as many seconds of wall-clock time for each answer before
// it ends the reader. A spare reader, asked only to serve the next
// connection, is given at most this long before a new one is started.
inline constexpr long kSpareAnswerSeconds = 2;

}  // namespace zelvik::ado::mdb
