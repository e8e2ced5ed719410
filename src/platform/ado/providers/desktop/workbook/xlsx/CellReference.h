#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvik::ado::excel::xlsx {

// A position parsed from an A1-style reference, 0-based. A part may be
// missing: "C" (a whole column) has no row, "7" (a whole row) no column.
struct CellReference {
  std::optional<uint32_t> row;
  std::optional<uint32_t> column;
};

// Parses "B12", "$B$12", "B" or "12"; nothing when the text is none of these
// or lies beyond the largest sheet (XFD1048576).
std::optional<CellReference> ParseCellReference(std::string_view text);

// What a reference holds: up to four letters, then up to eight digits, each
// optionally after a '$'; counts of 0 mean that part is missing.
struct ReferenceParts {
  bool valid = false;
  uint32_t letters = 0, digits = 0;
  uint32_t column = 0, row = 0;  // column from 1, row as written
};

[[gnu::always_inline]] inline ReferenceParts SplitReference(std::string_view text) {
  constexpr uint32_t kRows = 1048576;
  constexpr uint32_t kColumns = 16384;
  ReferenceParts parts;
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p < end && *p == '$') ++p;
  for (; p < end && parts.letters < 4; ++p, ++parts.letters) {
    const unsigned letter = (static_cast<unsigned char>(*p) | 0x20u) - 'a';
    if (letter > 25) break;
    parts.column = parts.column * 26 + letter + 1;
  }
  if (p < end && *p == '$') ++p;
  for (; p < end && parts.digits < 8; ++p, ++parts.digits) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit > 9) break;
    parts.row = parts.row * 10 + digit;
  }
  parts.valid = p == end && (parts.letters > 0 || parts.digits > 0) &&
                (parts.letters == 0 || parts.column <= kColumns) &&
                (parts.digits == 0 || (parts.row > 0 && parts.row <= kRows));
  return parts;
}

// A reference to one cell, with both its column and its row, as a cell's r
// attribute holds it; false when the text is no such reference. Inline and
// without an optional: millions of cells call it.
[[gnu::always_inline]] inline bool ParseCellPosition(std::string_view text, uint32_t& row,
                                                     uint32_t& column) {
  const ReferenceParts parts = SplitReference(text);
  if (!parts.valid || parts.letters == 0 || parts.digits == 0) return false;
  row = parts.row - 1;
  column = parts.column - 1;
  return true;
}

}  // namespace zelvik::ado::excel::xlsx
