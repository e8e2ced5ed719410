#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Letter case byte by byte, as names, keys and identifiers compare, and as
// SQLite folds it: A to Z only, whatever locale the host has set; every
// other byte stays as it is.
namespace zelvik::text {

inline char LowerByte(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline char UpperByte(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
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
