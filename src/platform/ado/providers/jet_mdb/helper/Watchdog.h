#pragma once

#include <cstdint>

namespace zelvik::ado::mdb {

// libmdb can loop without end on a damaged file. Each request gets a budget
// of processor time that grows with the file; past it the kernel ends the
// reader with SIGVTALRM and the connection reports that. The budget is 5 s
// plus 1 s per MB, far above what a healthy scan needs, unless the host
// names a fixed number of seconds.
void SetTimeLimit(long seconds);
void ArmWatchdog(int64_t fileBytes);
void DisarmWatchdog();

// Caps what the reader may write to files (its captured standard error),
// so that a library stuck printing warnings cannot fill memory.
void LimitOutput();

}  // namespace zelvik::ado::mdb
