#include "validator/Detail.h"

#include <map>

#include "platform/ado/ColumnInfo.h"

namespace zelvik::validator {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

std::string NameList(const std::vector<std::string>& names, bool quoted) {
  constexpr size_t most = 20;
  if (names.empty()) return "none";
  std::string list;
  for (size_t i = 0; i < names.size() && i < most; ++i) {
    list += (i > 0 ? ", " : "") + (quoted ? Quoted(names[i]) : names[i]);
  }
  if (names.size() > most) list += " and " + std::to_string(names.size() - most) + " more";
  return list;
}

std::string TypeDescription(int32_t code, const std::string& typeClass) {
  static const std::map<int32_t, const char*> kNames = {
      {ado::adEmpty, "adEmpty"},
      {ado::adSmallInt, "adSmallInt"},
      {ado::adInteger, "adInteger"},
      {ado::adSingle, "adSingle"},
      {ado::adDouble, "adDouble"},
      {ado::adCurrency, "adCurrency"},
      {ado::adDate, "adDate"},
      {ado::adBoolean, "adBoolean"},
      {ado::adDecimal, "adDecimal"},
      {ado::adUnsignedTinyInt, "adUnsignedTinyInt"},
      {ado::adBigInt, "adBigInt"},
      {ado::adGUID, "adGUID"},
      {ado::adBinary, "adBinary"},
      {ado::adChar, "adChar"},
      {ado::adWChar, "adWChar"},
      {ado::adNumeric, "adNumeric"},
      {ado::adDBDate, "adDBDate"},
      {ado::adDBTime, "adDBTime"},
      {ado::adDBTimeStamp, "adDBTimeStamp"},
      {ado::adVarChar, "adVarChar"},
      {ado::adLongVarChar, "adLongVarChar"},
      {ado::adVarWChar, "adVarWChar"},
      {ado::adLongVarWChar, "adLongVarWChar"},
      {ado::adVarBinary, "adVarBinary"},
      {ado::adLongVarBinary, "adLongVarBinary"},
  };
  auto found = kNames.find(code);
  std::string text = std::to_string(code) + " (";
  if (found != kNames.end()) text += std::string(found->second) + ", ";
  return text + "class " + (typeClass.empty() ? "none" : typeClass) + ")";
}

std::string ForbiddenValuesDetail(const std::string& count, bool alsoEmptyText) {
  return std::string("rows with a null") + (alsoEmptyText ? " or an empty text" : "") + ": " +
         count + ", where the configuration forbids them (isnull 0)";
}

std::vector<std::string> ValuesOf(ado::Recordset& rows, const std::string& field) {
  std::vector<std::string> values;
  for (rows.MoveFirst(); !rows.EOF_(); rows.MoveNext()) {
    values.push_back(rows.GetFields().Item(field).Value().ToText());
  }
  return values;
}

}  // namespace zelvik::validator
