#include "platform/ado/providers/jet_excel/TableNames.h"

namespace zelvik::ado::excel {
namespace {

bool IsNameCharacter(unsigned char c) {
  // Bytes of non-ASCII characters count as letters: sheets named in other
  // scripts ("Лист1") are listed unquoted.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

}  // namespace

bool SheetNameNeedsQuotes(std::string_view sheet) {
  if (sheet.empty() || (sheet.front() >= '0' && sheet.front() <= '9')) return true;
  for (char c : sheet) {
    if (!IsNameCharacter(static_cast<unsigned char>(c))) return true;
  }
  return false;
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
