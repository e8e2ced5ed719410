#pragma once

#include <cstdint>

namespace zelvik::ado::mdb {

// libmdb can loop without end on a damaged file. Each request gets a budget
// of processor time (ReaderTimeBudget) that grows with the file, unless the
// host names a fixed number of seconds; past it the kernel ends the reader
// with SIGVTALRM and the connection reports that.
void SetTimeLimit(long seconds);
void ArmWatchdog(int64_t fileBytes);
void DisarmWatchdog();

// Caps what the reader may write to files (its captured standard error),
// so that a library stuck printing warnings cannot fill memory.
void LimitOutput();

}  // namespace zelvik::ado::mdb
