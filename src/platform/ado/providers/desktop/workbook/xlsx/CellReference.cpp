#include "platform/ado/providers/desktop/workbook/xlsx/CellReference.h"

namespace zelvik::ado::excel::xlsx {

std::optional<CellReference> ParseCellReference(std::string_view text) {
  const ReferenceParts parts = SplitReference(text);
  if (!parts.valid) return std::nullopt;
  CellReference reference;
  if (parts.letters > 0) reference.column = parts.column - 1;
  if (parts.digits > 0) reference.row = parts.row - 1;
  return reference;
}

}  // namespace zelvik::ado::excel::xlsx
