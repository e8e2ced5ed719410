#include "validator/ColumnDefinition.h"
#include "validator/MessageKeys.h"
#include "validator/QueryValue.h"
#include "validator/SqlText.h"
#include "validator/StringFunctions.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

namespace {

// Scans the columns rowset from its first row; the DATA_TYPE of the match.
std::optional<int32_t> FindColumnType(ado::Recordset& columns, const std::string& key) {
  std::string wanted = TrimBlanks(LowerCase(key));
  columns.MoveFirst();
  while (!columns.EOF_()) {
    ado::Fields fields = columns.GetFields();
    if (TrimBlanks(LowerCase(fields.Item("COLUMN_NAME").Value().ToText())) == wanted) {
      return fields.Item("DATA_TYPE").Value().ToInt32();
    }
    columns.MoveNext();
  }
  return std::nullopt;
}

}  // namespace

bool ValidateDataSource::CheckWorkbookColumns(const std::string& sheetName, const xml::Node& fact,
                                              ado::Recordset& columns, ado::Connection& connection,
                                              bool hasRows) {
  bool verdict = true;
  TypeClassMap typeClasses = CreateTypeClassMap();
  for (const xml::Node& node : fact.ChildNodes()) {
    if (!IsCheckedColumn(node)) continue;
    ColumnDefinition column = ReadColumnDefinition(node);
    std::optional<int32_t> typeCode = FindColumnType(columns, column.key);
    if (!typeCode) {
      CreateErrorInfoNode("C", "", sheetName, column.name,
                          MissingColumnErrInfo(sheetName, column.name));
      verdict = false;
      continue;
    }
    // Without data rows the guessed types mean nothing: presence is enough.
    if (!hasRows) continue;
    bool isChar = LowerCase(column.expectedClass) == "char";
    if (!isChar && typeClasses.ClassOf(*typeCode) != column.expectedClass) {
      CreateErrorInfoNode("C", "", sheetName, column.name,
                          ColumnErrInfo(sheetName, column.name, keys::ColumnTypeMismatch));
      verdict = false;
      continue;
    }
    if (column.nullRule != "0") continue;
    NullCheckSql_ = NullCountSql(sheetName + "$", column.key, isChar);
    if (FirstValue(connection, NullCheckSql_).ToDouble() > 0) {
      CreateErrorInfoNode("C", "", sheetName, column.name,
                          ColumnErrInfo(sheetName, column.name, keys::ForbiddenNulls));
      verdict = false;
    }
  }
  return verdict;
}

}  // namespace zelvik::validator
