#pragma once

#include <string>
#include <string_view>

namespace zelvik::text {

// Letter case and letters of every script, on UTF-8 text, whatever locale
// the host has set; bytes that are no UTF-8 pass through unchanged.
std::string UnicodeLower(std::string_view text);
std::string UnicodeUpper(std::string_view text);
// UnicodeLower(a) == UnicodeLower(b), without folding when both are ASCII.
bool UnicodeEqualsIgnoringCase(std::string_view a, std::string_view b);

// Whether `text` holds only letters and digits of any script and "_"; a
// byte that is no UTF-8 is neither.
bool IsLettersDigitsAndUnderscores(std::string_view text);

// UTF-16 as wide-character interfaces take it; a byte that is no UTF-8, or
// a lone surrogate, becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace zelvik::text
