#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/modGlobal.h"
#include "validator/Detail.h"
#include "validator/MessageKeys.h"
#include "validator/QueryValue.h"
#include "validator/SqlText.h"
#include "validator/StringFunctions.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

namespace {

// The driver lists a sheet whose name has a blank, a dash or a leading
// digit in apostrophes, the inner ones doubled; compared as listed, such a
// sheet could never be found.
std::string WithoutListingQuotes(const std::string& listed) {
  if (listed.size() < 2 || listed.front() != '\'' || listed.back() != '\'') return listed;
  std::string name;
  for (size_t i = 1; i + 1 < listed.size(); ++i) {
    name += listed[i];
    if (listed[i] == '\'' && listed[i + 1] == '\'') ++i;
  }
  return name;
}

// The listed sheets by the name they compare as (blanks trimmed, letter
// case and listing apostrophes ignored), read once: a workbook of many
// sheets would otherwise fold every listed name again for each fact.
class SheetListing {
 public:
  explicit SheetListing(ado::Recordset& tables) {
    tables.MoveFirst();
    for (; !tables.EOF_(); tables.MoveNext()) {
      std::string name = tables.GetFields().Item("TABLE_NAME").Value().ToText();
      // The first listed sheet of a name is the one found.
      byFoldedName_.try_emplace(TrimBlanks(LowerCase(WithoutListingQuotes(name))), name);
      listed_.push_back(std::move(name));
    }
  }

  // Every TABLE_NAME, in the order listed.
  const std::vector<std::string>& Listed() const { return listed_; }

  // The TABLE_NAME of the sheet: the name the workbook is addressed by,
  // since the configured one may match only once trimmed.
  std::optional<std::string> Find(const std::string& tableName) const {
    auto found = byFoldedName_.find(TrimBlanks(LowerCase(tableName)));
    if (found == byFoldedName_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::unordered_map<std::string, std::string> byFoldedName_;
  std::vector<std::string> listed_;
};

// Sheets and named ranges as a configuration names them, to say which
// come near a sheet that is missing.
std::vector<std::string> ConfigurableNames(const std::vector<std::string>& listed) {
  std::vector<std::string> names;
  names.reserve(listed.size());
  for (const std::string& name : listed) {
    std::string bare = WithoutListingQuotes(name);
    if (!bare.empty() && bare.back() == '$') bare.pop_back();
    names.push_back(std::move(bare));
  }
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
