#include "platform/com/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/com/OleDate.h"

namespace zelvik::com {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// &H and &O literals are 16-bit when they fit, as the host language reads them.
std::optional<ParsedNumber> ParseRadixLiteral(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value <= 0xFFFF) return static_cast<int64_t>(static_cast<int16_t>(value));
  if (value <= 0xFFFFFFFF) return static_cast<int64_t>(static_cast<int32_t>(value));
  return static_cast<int64_t>(value);
}

// True when the text is sign, digits, optional fraction, optional exponent.
bool IsDecimalLiteral(std::string_view text, bool& whole) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  whole = true;
  if (i < text.size() && text[i] == '.') {
    whole = false;
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    whole = false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::optional<ParsedNumber> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.size() > 2 && text[0] == '&') {
    char radix = text[1];
    if (radix == 'h' || radix == 'H') return ParseRadixLiteral(text.substr(2), 16);
    if (radix == 'o' || radix == 'O') return ParseRadixLiteral(text.substr(2), 8);
    return std::nullopt;
  }
  bool whole = false;
  if (!IsDecimalLiteral(text, whole)) return std::nullopt;
  std::string literal(text.front() == '+' ? text.substr(1) : text);
  if (whole) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (error == std::errc() && end == literal.data() + literal.size()) return value;
  }
  // strtod gives HUGE_VAL for a value out of range; the caller reports it.
  return std::strtod(literal.c_str(), nullptr);
}

double RoundHalfEven(double value) {
  double floor = std::floor(value);
  double fraction = value - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::string FormatDouble(double value) {
  if (value == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return buffer;
}

std::string FormatOleDate(double oleDate) {
  double dayPart = std::trunc(oleDate);
  // Seconds of the day; a negative date keeps its time of day positive.
  auto seconds = static_cast<int64_t>(std::llround(std::fabs(oleDate - dayPart) * 86400.0));
  auto days = static_cast<int64_t>(dayPart);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += oleDate < 0 ? -1 : 1;
  }
  const CivilDate civil = CivilDateOf(days);
  // Sized for any 64-bit year, so the text is never cut.
  char date[48];
  std::snprintf(date, sizeof date, "%04lld-%02u-%02u", static_cast<long long>(civil.year),
                civil.month, civil.day);
  char time[48];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  if (seconds == 0) return date;
  if (days == 0) return time;
  return std::string(date) + " " + time;
}

}  // namespace zelvik::com
