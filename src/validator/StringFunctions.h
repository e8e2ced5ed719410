#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvik::validator {

// The host language's string functions as the checks use them, on UTF-8 text.

// Letters of every script change case, as the host language's own string
// functions do on Windows.
std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);
// Removes leading and trailing blanks (U+0020 only).
std::string TrimBlanks(std::string_view text);
// Every occurrence of the delimiter splits; the empty text gives no pieces
// at all, so reading piece 0 of it already fails.
std::vector<std::string> Split(std::string_view text, char delimiter);
// A piece by its index; fails as an out-of-range subscript does.
const std::string& Piece(const std::vector<std::string>& pieces, size_t index);

}  // namespace zelvik::validator
