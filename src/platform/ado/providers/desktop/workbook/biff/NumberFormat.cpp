#include "platform/ado/providers/desktop/workbook/biff/NumberFormat.h"

#include <array>

namespace zelvik::ado::excel::biff {

namespace {

bool IsDatePart(char c) {
  switch (c) {
    case 'd':
    case 'D':
    case 'm':
    case 'M':
    case 'y':
    case 'Y':
    case 'h':
    case 'H':
    case 's':
    case 'S':
      return true;
    default:
      return false;
  }
}

bool HasDatePart(std::string_view code) {
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') {
      size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '[') {
      size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown or padded literally
    } else if (IsDatePart(c)) {
      return true;
    }
  }
  return false;
}

bool HasCurrencySymbol(std::string_view code) {
  // UTF-8 forms of the symbols that appear in number formats.
  static constexpr std::array<std::string_view, 11> kSymbols = {
      "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5",     "\xEF\xBF\xA5", "\xE2\x82\xA9", "\xE2\x82\xB9",
      "\xE2\x82\xBD", "\xC2\xA2", "\xE2\x82\xAA", "\xE2\x82\xAB", "\xC2\xA4"};
  for (size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "[$") == 0) {
      // [$-804] only names a locale; [$€-407] or [$CHF] shows a currency.
      if (i + 2 < code.size() && code[i + 2] != '-' && code[i + 2] != ']') return true;
      size_t close = code.find(']', i);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (code[i] == '$') {
      return true;
    } else {
      for (std::string_view symbol : kSymbols) {
        if (code.compare(i, symbol.size(), symbol) == 0) return true;
      }
    }
  }
  return false;
}

}  // namespace

std::optional<CellValue::Format> BuiltInFormat(uint16_t formatId) {
  // Some writers store a localised name for General ("Standard"), which must
  // not read as a date.
  if (formatId == 0) return CellValue::Format::General;
  if (formatId >= 5 && formatId <= 8) return CellValue::Format::Currency;
  if ((formatId >= 14 && formatId <= 22) || (formatId >= 45 && formatId <= 47)) {
    return CellValue::Format::Date;
  }
  return std::nullopt;
}

CellValue::Format ClassifyFormatCode(std::string_view code) {
  if (HasDatePart(code)) return CellValue::Format::Date;
  if (HasCurrencySymbol(code)) return CellValue::Format::Currency;
  return CellValue::Format::General;
}

}  // namespace zelvik::ado::excel::biff
