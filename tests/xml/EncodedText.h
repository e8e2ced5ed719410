#pragma once

#include <string>
#include <string_view>

namespace zelvik::test {

// The UTF-8 text in another encoding, through iconv; fails the test run with
// an exception when a character has no form there.
std::string Encode(std::string_view utf8, const char* encoding);

}  // namespace zelvik::test
