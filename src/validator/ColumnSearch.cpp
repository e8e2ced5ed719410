#include "validator/ColumnSearch.h"

#include "validator/StringFunctions.h"

namespace zelvik::validator {

int32_t FindField(const ado::Fields& fields, const std::string& key) {
  for (int32_t position = 0; position < fields.Count(); ++position) {
    if (LowerCase(fields.Item(position).Name()) == key) return position;
  }
  return -1;
}

std::optional<FoundColumn> FindColumn(ado::Recordset& columns, const std::string& key) {
  std::string wanted = TrimBlanks(LowerCase(key));
  columns.MoveFirst();
  while (!columns.EOF_()) {
    ado::Fields fields = columns.GetFields();
    std::string name = fields.Item("COLUMN_NAME").Value().ToText();
    if (TrimBlanks(LowerCase(name)) == wanted) {
      return FoundColumn{name, fields.Item("DATA_TYPE").Value().ToInt32()};
    }
    columns.MoveNext();
  }
  return std::nullopt;
}

}  // namespace zelvik::validator
