#include "validator/ColumnDefinition.h"
#include "validator/ColumnSearch.h"
#include "validator/Detail.h"
#include "validator/MessageKeys.h"
#include "validator/SqlText.h"
#include "validator/StringFunctions.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

bool ValidateDataSource::CheckWorkbookColumns(const std::string& sheetName,
                                              const std::string& tableName, const xml::Node& fact,
                                              ado::Recordset& columns, ado::Connection& connection,
                                              bool hasRows) {
  const std::string sheet = CheckContext_;
  bool verdict = true;
  TypeClassMap typeClasses = CreateTypeClassMap();
  size_t child = 0;
  for (const xml::Node& node : fact.ChildNodes()) {
    CheckContext_ = sheet + ", child element " + std::to_string(++child) + " of its fact";
    if (!IsCheckedColumn(node)) continue;
    ColumnDefinition column = ReadColumnDefinition(node);
    CheckContext_ = sheet + ", column " + Quoted(column.name);
    std::optional<FoundColumn> found = FindColumn(columns, column.key);
    if (!found) {
      const std::vector<std::string> names = ValuesOf(columns, "COLUMN_NAME");
      CreateErrorInfoNode(
          "C", "", sheetName, column.name, MissingColumnErrInfo(sheetName, column.name),
          "the sheet's columns are " + NameList(names) + NearNames(names).To(column.name));
      verdict = false;
      continue;
    }
    // Without data rows the guessed types mean nothing: presence is enough.
    if (!hasRows) continue;
    bool isChar = LowerCase(column.expectedClass) == "char";
    const std::string typeClass = typeClasses.ClassOf(found->type);
    if (!isChar && typeClass != column.expectedClass) {
      CreateErrorInfoNode("C", "", sheetName, column.name,
                          ColumnErrInfo(sheetName, column.name, keys::ColumnTypeMismatch),
                          "the workbook gives the column type " +
                              TypeDescription(found->type, typeClass) +
                              "; the configuration asks for " + Quoted(column.expectedClass));
      verdict = false;
      continue;
    }
    if (column.nullRule != "0") continue;
    if (!CheckForbiddenNulls(connection, NullCountSql(tableName, found->name, isChar), sheetName,
                             column.name, isChar)) {
      verdict = false;
    }
  }
  CheckContext_ = sheet;
  return verdict;
}

}  // namespace zelvik::validator
