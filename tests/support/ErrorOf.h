#pragma once

#include <cstdint>
#include <functional>

#include "zelvik/Error.h"

namespace zelvik::test {

// The zelvik::Error that `call` raises. A call that raises none is a test
// failure and gives Error(0, "", "").
Error ErrorOf(const std::function<void()>& call);

// The number of the zelvik::Error that `call` raises; 0, and a test failure,
// when it raises none.
int32_t ErrorNumberOf(const std::function<void()>& call);

}  // namespace zelvik::test
