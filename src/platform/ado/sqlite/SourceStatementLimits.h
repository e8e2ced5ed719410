#pragma once

#include <cstdint>

#include "platform/ado/sqlite/StatementLimits.h"

namespace zelvik::ado::sqlite {

// The limits of a statement on a source file of `fileBytes`. Time: the
// StatementTimeLimit setting's seconds when given, else the larger of the
// command time-out and 5 s and 1 s per MB of the file, so that a large
// honest source is not cut short. Memory: the StatementMemoryLimit
// setting's MB when given, else 1024 MB, far above what the checks'
// statements take on any honest source.
StatementLimits SourceStatementLimits(int32_t commandTimeoutSeconds, int64_t fileBytes);

}  // namespace zelvik::ado::sqlite
