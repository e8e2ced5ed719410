#include "validator/ColumnDefinition.h"
#include "validator/MessageKeys.h"
#include "validator/QueryValue.h"
#include "validator/SqlText.h"
#include "validator/StringFunctions.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

namespace {

struct FoundColumn {
  std::string name;  // COLUMN_NAME: the configured name may match only once trimmed
  int32_t type;
};

// Scans the columns rowset from its first row.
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

}  // namespace

bool ValidateDataSource::CheckWorkbookColumns(const std::string& sheetName,
                                              const std::string& tableName, const xml::Node& fact,
                                              ado::Recordset& columns, ado::Connection& connection,
                                              bool hasRows) {
  bool verdict = true;
  TypeClassMap typeClasses = CreateTypeClassMap();
  for (const xml::Node& node : fact.ChildNodes()) {
    if (!IsCheckedColumn(node)) continue;
    ColumnDefinition column = ReadColumnDefinition(node);
    std::optional<FoundColumn> found = FindColumn(columns, column.key);
    if (!found) {
      CreateErrorInfoNode("C", "", sheetName, column.name,
                          MissingColumnErrInfo(sheetName, column.name));
      verdict = false;
      continue;
    }
    // Without data rows the guessed types mean nothing: presence is enough.
    if (!hasRows) continue;
    bool isChar = LowerCase(column.expectedClass) == "char";
    if (!isChar && typeClasses.ClassOf(found->type) != column.expectedClass) {
      CreateErrorInfoNode("C", "", sheetName, column.name,
                          ColumnErrInfo(sheetName, column.name, keys::ColumnTypeMismatch));
      verdict = false;
      continue;
    }
    if (column.nullRule != "0") continue;
    NullCheckSql_ = NullCountSql(tableName, found->name, isChar);
    if (FirstValue(connection, NullCheckSql_).ToDouble() > 0) {
      CreateErrorInfoNode("C", "", sheetName, column.name,
                          ColumnErrInfo(sheetName, column.name, keys::ForbiddenNulls));
      verdict = false;
    }
  }
  return verdict;
}

}  // namespace zelvik::validator
