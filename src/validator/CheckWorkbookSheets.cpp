#include <optional>
#include <string>
#include <vector>

#include "support/modGlobal.h"
#include "validator/Detail.h"
#include "validator/MessageKeys.h"
#include "validator/QueryValue.h"
#include "validator/SheetListing.h"
#include "validator/SqlText.h"
#include "validator/StringFunctions.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

namespace {

// Sheets and named ranges as a configuration names them, to say which
// come near a sheet that is missing.
std::vector<std::string> ConfigurableNames(const std::vector<std::string>& listed) {
  std::vector<std::string> names;
  names.reserve(listed.size());
  for (const std::string& name : listed) names.push_back(ConfigurableName(name));
  return names;
}

}  // namespace

bool ValidateDataSource::CheckWorkbookSheets() {
  ado::Connection connection(*progress_);
  try {
    connection.SetCursorLocation(ado::adUseClient);
    connection.Open(SourceConnString_, "", "", -1);
    std::shared_ptr<ado::Recordset> tables = connection.OpenSchema(ado::adSchemaTables);
    const SheetListing sheets(*tables);
    std::optional<NearNames> nearSheets;
    bool verdict = true;
    for (size_t index = 0; index < FactNodes_.size(); ++index) {
      const xml::Node& fact = FactNodes_[index];
      CheckContext_ =
          "fact " + std::to_string(index + 1) + " of " + std::to_string(FactNodes_.size());
      std::string sheetName = fact.GetAttribute("OuterSourcetable");
      CheckContext_ = "sheet " + Quoted(sheetName) + " (" + CheckContext_ + ")";
      progress_->Step(
          progress::ItemStep(sheetName, index, FactNodes_.size()),
          [&] { return support::GetResString(keys::CheckingSheet) + sheetName; }, IsShowForm_);
      std::optional<std::string> listedName = sheets.Find(sheetName + "$");
      if (!listedName) {
        std::string errInfo = support::GetResString(keys::InTable) + sheetName;
        if (!nearSheets) nearSheets.emplace(ConfigurableNames(sheets.Listed()));
        CreateErrorInfoNode("T", "", sheetName, "",
                            errInfo + support::GetResString(keys::TableMissingAfter),
                            "the workbook has no table " + Quoted(sheetName + "$") + "; it lists " +
                                NameList(sheets.Listed(), false) + nearSheets->To(sheetName));
        verdict = false;
        continue;
      }
      bool hasRows = FirstValue(connection, RowCountSql(*listedName)).ToDouble() > 0;
      std::shared_ptr<ado::Recordset> columns = connection.OpenSchema(
          ado::adSchemaColumns, {Variant(), Variant(), Variant(*listedName), Variant()});
      if (!CheckWorkbookColumns(sheetName, *listedName, fact, *columns, connection, hasRows)) {
        verdict = false;
      }
    }
    connection.Close();
    return verdict;
  } catch (const std::exception& failure) {
    CreateErrorInfoNode("S", "conn", "", "", support::GetResString(keys::TableChecksFailed),
                        "checking " + CheckContext_ + " failed: " + failure.what());
    // A connection that never opened fails to close; the driver then adds its record.
    connection.Close();
    return false;
  }
}

}  // namespace zelvik::validator
