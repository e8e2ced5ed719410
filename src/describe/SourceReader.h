#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "describe/DescribedTable.h"
#include "platform/ado/Connection.h"
#include "platform/progress/ProgressSink.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::describe {

// Reads a source with the checks' own connection string, queries and
// rules, so that what it reports is what the checks will compare.
class SourceReader {
 public:
  // Opens the source; SourceUnreadable when its description is refused or
  // it does not open.
  SourceReader(const std::string& source, int16_t type);
  ~SourceReader();
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  bool IsWorkbook() const { return type_ == "2"; }

  // Every table the existence check counts (type 0: the user tables of
  // schema dbo; type 1: the tables and saved queries), or every worksheet,
  // by the name a fact gives it, in the order the source lists them.
  std::vector<std::string> TableNames();

  // The table or sheet as the check of a fact naming it sees it. A failure
  // to read it makes it Unreadable, never an exception.
  DescribedTable Read(const std::string& name);

  // The column the check finds for a configured name, or nullptr.
  DescribedColumn* Find(DescribedTable& table, const std::string& configuredName);

  // Tells the settings' listener which table or sheet is read, as a check does.
  static void Step(const std::string& name, size_t index, size_t count);

  // Whether the column holds what a null check of `asText` (also empty
  // texts) counts; false where the check runs none (a sheet without rows).
  bool HoldsNulls(DescribedTable& table, DescribedColumn& column, bool asText);

 private:
  ado::Connection& Connected();
  void ReadTable(DescribedTable& table);
  void ReadSheet(DescribedTable& table);
  // Marks the columns whose first rows hold what their null check counts.
  void NoteNullsAhead(DescribedTable& table);
  // Counts the nulls of every column still unknown in one pass over the
  // table, where the checks' counts would take one pass each.
  void CountNullsTogether(DescribedTable& table);

  std::string type_;
  Ref<validator::ValidateDataSource> validator_;
  // Its readers say how far they have got, as in a check.
  ado::Connection connection_{progress::SettingsListener()};
  bool open_ = false;
  std::shared_ptr<ado::Recordset> sheets_;  // the tables rowset of a workbook
};

}  // namespace zelvik::describe
