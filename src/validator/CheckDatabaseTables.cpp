#include <optional>
#include <string>
#include <vector>

#include "support/modGlobal.h"
#include "validator/Detail.h"
#include "validator/MessageKeys.h"
#include "validator/QueryValue.h"
#include "validator/SqlText.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {
namespace {

// A server counts only a user table of schema dbo: a view, or a table of
// that name in another schema, looks present to whoever reads the record.
std::string MissingTableDetail(const std::string& sourceType, const std::string& tableName,
                               int16_t existenceCount) {
  if (sourceType == "0") {
    return "the server has no user table [dbo]." + BracketedName(tableName) +
           " (a view or a table of another schema does not count)";
  }
  return "the source has " + std::to_string(existenceCount) + " tables or queries named " +
         Quoted(tableName) + ", not one";
}

// The names the existence query counts among, for the detail only: a
// source that cannot list them leaves the detail without them.
std::vector<std::string> CountedTableNames(const std::string& sourceType,
                                           const std::string& connectionString,
                                           progress::ProgressSink& progress) {
  try {
    ado::Connection connection(progress);
    connection.Open(connectionString, "", "", -1);
    std::shared_ptr<ado::Recordset> rows = connection.Execute(CountedTablesSql(sourceType));
    std::vector<std::string> names = ValuesOf(*rows, "name");
    connection.Close();
    return names;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

bool ValidateDataSource::CheckDatabaseTables() {
  ado::Connection connection(*progress_);
  try {
    connection.SetCursorLocation(ado::adUseClient);
    bool verdict = true;
    std::optional<NearNames> nearTables;
    for (size_t index = 0; index < FactNodes_.size(); ++index) {
      const xml::Node& fact = FactNodes_[index];
      CheckContext_ =
          "fact " + std::to_string(index + 1) + " of " + std::to_string(FactNodes_.size());
      std::string tableName = fact.GetAttribute("OuterSourcetable");
      CheckContext_ = "table " + Quoted(tableName) + " (" + CheckContext_ + ")";
      // The window shows no text for a table; only a listener hears of it.
      progress_->Step(progress::ItemStep(tableName, index, FactNodes_.size()));
      BuildTableQueries(tableName);
      connection.Open(SourceConnString_, "", "", -1);
      int16_t existenceCount = FirstValue(connection, TableExistsSql_).ToInt16();
      connection.Close();
      if (existenceCount == 1) {
        connection.Open(SourceConnString_, "", "", -1);
        std::shared_ptr<ado::Recordset> sample = connection.Execute(TableSampleSql_);
        bool columnsMatch = CheckDatabaseColumns(tableName, fact, *sample, connection);
        connection.Close();
        if (!columnsMatch) verdict = false;
      } else {
        std::string errInfo = support::GetResString(keys::TableMissingBefore) + tableName;
        if (!nearTables)
          nearTables.emplace(CountedTableNames(SourceTypeInput_, SourceConnString_, *progress_));
        CreateErrorInfoNode("T", "", tableName, "",
                            errInfo + support::GetResString(keys::TableMissingAfter),
                            MissingTableDetail(SourceTypeInput_, tableName, existenceCount) +
                                nearTables->To(tableName));
        verdict = false;
      }
    }
    return verdict;
  } catch (const std::exception& failure) {
    std::string errInfo = support::GetResString(keys::TableChecksFailed);
    if (SourceTypeInput_ == "1") errInfo += support::GetResString(keys::TableChecksFailedFile);
    CreateErrorInfoNode("S", "conn", "", "", errInfo,
                        "checking " + CheckContext_ + " failed: " + failure.what());
    // Closing a connection that is not open fails, and that failure reaches
    // the driver, which adds its own record: callers rely on both records.
    connection.Close();
    return false;
  }
}

}  // namespace zelvik::validator
