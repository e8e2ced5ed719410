#include "validator/Detail.h"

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
