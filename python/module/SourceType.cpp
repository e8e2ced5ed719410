#include "SourceType.h"

#include <limits>
#include <string>

#include "Bridge.h"
#include "zelvik/Error.h"

namespace zelvik::python {

int16_t SourceTypeOf(int type, const Secrets& secrets) {
  if (type < std::numeric_limits<int16_t>::min() || type > std::numeric_limits<int16_t>::max()) {
    RaiseError(errc::InvalidArgument,
               "the source type must be a 16-bit whole number, not " + std::to_string(type),
               "zelvik", secrets);
  }
  return static_cast<int16_t>(type);
}

}  // namespace zelvik::python
