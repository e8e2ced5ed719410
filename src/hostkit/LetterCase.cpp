#include "hostkit/LetterCase.h"

#include "platform/text/LetterCase.h"

namespace zelvik::hostkit {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return text::EqualsIgnoringCase(a, b);
}

}  // namespace zelvik::hostkit
