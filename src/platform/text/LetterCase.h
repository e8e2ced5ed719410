#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

// Letter case byte by byte, as names, keys and identifiers compare: a byte
// that is no letter stays as it is.
namespace zelvik::text {

inline char LowerByte(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

inline char UpperByte(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerByte(x) == LowerByte(y); });
}

inline std::string Lowered(std::string text) {
  std::ranges::transform(text, text.begin(), LowerByte);
  return text;
}

inline std::string Uppered(std::string text) {
  std::ranges::transform(text, text.begin(), UpperByte);
  return text;
}

}  // namespace zelvik::text
