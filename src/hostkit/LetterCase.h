#pragma once

#include <string_view>

namespace zelvik::hostkit {

// Whether two words are the same without regard to letter case, as the
// library compares names and keys: A to Z only, whatever locale the host has
// set. For the words a host takes from its user, such as option values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zelvik::hostkit
