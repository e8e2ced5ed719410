#pragma once

#include <cstdint>

#include "Masking.h"

namespace zelvik::python {

// The source type as the library takes it; outside 16 bits a zelvik.Error.
int16_t SourceTypeOf(int type, const Secrets& secrets);

}  // namespace zelvik::python
