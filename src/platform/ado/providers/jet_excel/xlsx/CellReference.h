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

}  // namespace zelvik::ado::excel::xlsx
