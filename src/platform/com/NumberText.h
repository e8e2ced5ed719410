#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zelvik::com {

// A number read from text: exact when the text is a whole number that fits
// 64 bits, otherwise a double.
using ParsedNumber = std::variant<int64_t, double>;

// Reads text the way the host language converts it to a number: blanks
// around it, a sign, digits with an optional fraction and exponent, or a
// hexadecimal (&H) or octal (&O) literal. Empty when it is no number.
std::optional<ParsedNumber> ParseNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// Up to 15 significant digits, scientific form ("1E+15", "1E-05") outside
// the range where plain digits are shorter.
std::string FormatDouble(double value);

// An OLE date (days since 1899-12-30, the fraction the time of day) as
// "YYYY-MM-DD", "HH:MM:SS" or both.
std::string FormatOleDate(double oleDate);

}  // namespace zelvik::com
