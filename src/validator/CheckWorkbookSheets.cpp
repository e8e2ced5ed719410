#include "support/modGlobal.h"
#include "validator/MessageKeys.h"
#include "validator/QueryValue.h"
#include "validator/SqlText.h"
#include "validator/StringFunctions.h"
#include "validator/ValidateDataSource.h"
#include "windows/ProgressStep.h"

namespace zelvik::validator {

namespace {

bool HasTable(ado::Recordset& tables, const std::string& tableName) {
  std::string wanted = TrimBlanks(LowerCase(tableName));
  tables.MoveFirst();
  while (!tables.EOF_()) {
    std::string name = tables.GetFields().Item("TABLE_NAME").Value().ToText();
    if (TrimBlanks(LowerCase(name)) == wanted) return true;
    tables.MoveNext();
  }
  return false;
}

}  // namespace

bool ValidateDataSource::CheckWorkbookSheets() {
  ado::Connection connection;
  try {
    connection.SetCursorLocation(ado::adUseClient);
    connection.Open(SourceConnString_, "", "", -1);
    std::shared_ptr<ado::Recordset> tables = connection.OpenSchema(ado::adSchemaTables);
    bool verdict = true;
    for (size_t index = 0; index < FactNodes_.size(); ++index) {
      const xml::Node& fact = FactNodes_[index];
      std::string sheetName = fact.GetAttribute("OuterSourcetable");
      windows::ProgressStep(
          IsShowForm_, [&] { return support::GetResString(keys::CheckingSheet) + sheetName; },
          windows::ItemStep(sheetName, index, FactNodes_.size()));
      if (!HasTable(*tables, sheetName + "$")) {
        std::string errInfo = support::GetResString(keys::InTable) + sheetName;
        CreateErrorInfoNode("T", "", sheetName, "",
                            errInfo + support::GetResString(keys::TableMissingAfter));
        verdict = false;
        continue;
      }
      bool hasRows = FirstValue(connection, RowCountSql(sheetName + "$")).ToDouble() > 0;
      std::shared_ptr<ado::Recordset> columns = connection.OpenSchema(
          ado::adSchemaColumns, {Variant(), Variant(), Variant(sheetName + "$"), Variant()});
      if (!CheckWorkbookColumns(sheetName, fact, *columns, connection, hasRows)) verdict = false;
    }
    connection.Close();
    return verdict;
  } catch (const std::exception&) {
    CreateErrorInfoNode("S", "conn", "", "", support::GetResString(keys::TableChecksFailed));
    // A connection that never opened fails to close; the driver then adds its record.
    connection.Close();
    return false;
  }
}

}  // namespace zelvik::validator
