#include "validator/ColumnDefinition.h"

#include "support/modGlobal.h"
#include "validator/MessageKeys.h"
#include "validator/StringFunctions.h"
#include "zelvik/Variant.h"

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

bool SizeMatches(const std::string& lengthText, int32_t definedSize) {
  return definedSize == Variant(lengthText).ToInt16();
}

bool PrecisionAndScaleMatch(const std::string& lengthText, uint8_t precision, uint8_t scale) {
  std::vector<std::string> pieces = Split(lengthText, ',');
  // The scale first, as the check converts them.
  int16_t configuredScale = Variant(Piece(pieces, 1)).ToInt16();
  int16_t configuredPrecision = Variant(Piece(pieces, 0)).ToInt16();
  return scale == configuredScale && precision == configuredPrecision;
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
