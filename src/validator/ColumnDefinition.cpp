#include "validator/ColumnDefinition.h"

#include "support/modGlobal.h"
#include "validator/MessageKeys.h"
#include "validator/StringFunctions.h"

namespace zelvik::validator {

bool IsCheckedColumn(const xml::Node& node) {
  std::string name = node.NodeName();
  if (name != "field" && name != "dimfield") return false;
  return node.GetAttribute("caltype") != "NOTAKE";
}

ColumnDefinition ReadColumnDefinition(const xml::Node& node) {
  ColumnDefinition column;
  column.name = node.GetAttribute("outersource");
  column.key = LowerCase(column.name);
  column.expectedClass = UpperCase(node.GetAttribute("sourcetype"));
  column.nullRule = UpperCase(node.GetAttribute("isnull"));
  column.lengthText = node.GetAttribute("length");
  return column;
}

std::string ColumnErrInfo(const std::string& table, const std::string& column, const char* endKey) {
  std::string text = support::GetResString(keys::InTable) + table;
  text += support::GetResString(keys::ColumnOfTable) + column;
  return text + support::GetResString(endKey);
}

std::string MissingColumnErrInfo(const std::string& table, const std::string& column) {
  std::string text = support::GetResString(keys::InTable) + table;
  return text + support::GetResString(keys::ColumnMissing) + column + support::ExclamationMark();
}

}  // namespace zelvik::validator
