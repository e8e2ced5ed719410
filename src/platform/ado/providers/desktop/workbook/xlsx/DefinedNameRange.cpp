#include "platform/ado/providers/desktop/workbook/xlsx/DefinedNameRange.h"

#include <algorithm>
#include <optional>

#include "platform/ado/providers/desktop/workbook/xlsx/CellReference.h"
#include "platform/text/LetterCase.h"

namespace zelvik::ado::excel::xlsx {
namespace {

constexpr uint32_t kLastRow = 1048575;
constexpr uint32_t kLastColumn = 16383;

// The sheet part before '!': quoted with '' for a quote, or plain.
std::optional<std::string> SheetPart(std::string_view& formula) {
  std::string sheet;
  if (formula.starts_with('\'')) {
    size_t i = 1;
    for (; i < formula.size(); ++i) {
      if (formula[i] == '\'') {
        if (i + 1 < formula.size() && formula[i + 1] == '\'') {
          sheet += '\'';
          ++i;
          continue;
        }
        break;
      }
      sheet += formula[i];
    }
    if (i + 1 >= formula.size() || formula[i] != '\'' || formula[i + 1] != '!') return std::nullopt;
    formula.remove_prefix(i + 2);
    return sheet;
  }
  const size_t bang = formula.find('!');
  if (bang == std::string_view::npos) return std::nullopt;
  sheet = formula.substr(0, bang);
  formula.remove_prefix(bang + 1);
  return sheet;
}

// The text up to the first ',' outside a quoted sheet name.
std::string_view FirstArea(std::string_view formula) {
  bool quoted = false;
  for (size_t i = 0; i < formula.size(); ++i) {
    if (formula[i] == '\'') quoted = !quoted;
    if (formula[i] == ',' && !quoted) return formula.substr(0, i);
  }
  return formula;
}

}  // namespace

bool ReadNameRange(std::string_view formula, const std::vector<std::string>& sheetNames,
                   DefinedName& name) {
  if (formula.starts_with('=')) formula.remove_prefix(1);
  formula = FirstArea(formula);
  const std::optional<std::string> sheet = SheetPart(formula);
  if (!sheet) return false;
  auto found = std::find_if(
      sheetNames.begin(), sheetNames.end(),
      [&](const std::string& candidate) { return text::EqualsIgnoringCase(candidate, *sheet); });
  if (found == sheetNames.end()) return false;

  const size_t colon = formula.find(':');
  const std::optional<CellReference> first = ParseCellReference(formula.substr(0, colon));
  const std::optional<CellReference> last = ParseCellReference(
      colon == std::string_view::npos ? formula.substr(0, colon) : formula.substr(colon + 1));
  if (!first || !last || first->row.has_value() != last->row.has_value() ||
      first->column.has_value() != last->column.has_value()) {
    return false;
  }
  // A whole column has no row, a whole row no column.
  const uint32_t row1 = first->row.value_or(0), row2 = last->row.value_or(kLastRow);
  const uint32_t column1 = first->column.value_or(0), column2 = last->column.value_or(kLastColumn);
  name.rangeSheet = static_cast<int>(found - sheetNames.begin());
  name.firstRow = std::min(row1, row2);
  name.lastRow = std::max(row1, row2);
  name.firstColumn = static_cast<uint16_t>(std::min(column1, column2));
  name.lastColumn = static_cast<uint16_t>(std::max(column1, column2));
  return true;
}

}  // namespace zelvik::ado::excel::xlsx
