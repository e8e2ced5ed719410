#pragma once

#include <string>
#include <string_view>

namespace zelvik::text {

// Letter case and letters of every script, on UTF-8 text, whatever locale
// the host has set; bytes that are no UTF-8 pass through unchanged.
std::string UnicodeLower(std::string_view text);
std::string UnicodeUpper(std::string_view text);

// Whether `text` holds only letters and digits of any script and "_"; a
// byte that is no UTF-8 is neither.
bool IsLettersDigitsAndUnderscores(std::string_view text);

}  // namespace zelvik::text
