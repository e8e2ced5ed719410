#include "platform/ado/providers/desktop/workbook/TableNames.h"

#include "platform/text/Unicode.h"

namespace zelvik::ado::excel {

// Letters of other scripts count as letters: "Лист1" is listed unquoted,
// "Sheet–1" (a dash) and "销售（2024）" (full-width brackets) are quoted.
bool SheetNameNeedsQuotes(std::string_view sheet) {
  return sheet.empty() || (sheet.front() >= '0' && sheet.front() <= '9') ||
         !text::IsLettersDigitsAndUnderscores(sheet);
}

std::string SheetTableName(std::string_view sheet) { return std::string(sheet) + "$"; }

std::string LocalNameTableName(std::string_view sheet, std::string_view name) {
  return SheetTableName(sheet) + std::string(name);
}

std::string ListedTableName(std::string_view sheet, const std::string& tableName) {
  if (!SheetNameNeedsQuotes(sheet)) return tableName;
  std::string quoted = "'";
  for (char c : tableName) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

}  // namespace zelvik::ado::excel
