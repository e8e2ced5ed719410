#include <exception>

#include "entry/ZelvikDll.h"
#include "platform/ado/Connection.h"
#include "validator/ErrorRecords.h"
#include "zelvik/Error.h"

namespace zelvik::entry {
namespace {

constexpr const char* kInsert =
    "insert into Zelvik_ErrInfo (Type, TypeValue, TableName, ColumnName, ErrInfo) "
    "values (?, ?, ?, ?, ?)";

}  // namespace

bool ZelvikDll::ResultWrite(bool verdict) {
  ado::Connection connection;
  bool result = false;
  // What the write was doing, so that its failure says so.
  std::string step = "the open";
  // No transaction: the delete and every insert stand on their own, and a
  // failure keeps the rows written before it.
  try {
    connection.Open(StoredRConn_, "", "", -1);
    step = "the delete from Zelvik_ErrInfo";
    connection.Execute("delete from Zelvik_ErrInfo");
    ResultRoot_ = ResultDoc_->DocumentElement();
    const auto nodes = ResultRoot_.ChildNodes();
    size_t row = 0;
    for (const xml::Node& node : nodes) {
      step = "reading record " + std::to_string(++row) + " of " + std::to_string(nodes.size());
      // By position, as the records were written; ErrID is not stored.
      const ErrorRecord record = validator::ReadErrorRecord(node);
      step = "the insert of row " + std::to_string(row) + " of " + std::to_string(nodes.size()) +
             " (" + record.type + " " + record.tableName +
             (record.columnName.empty() ? "" : "." + record.columnName) + ")";
      connection.Execute(kInsert, {record.type, record.typeValue, record.tableName,
                                   record.columnName, record.errInfo});
    }
    result = verdict;
    step = "the close";
    connection.Close();
    return result;
  } catch (const std::exception& failure) {
    ResultWriteFailure_ = step + " failed: " + failure.what();
    // A connection that never opened fails to close as well, and that error
    // ends the call: callers get an error, not a verdict.
    connection.Close();
    return result;
  }
}

}  // namespace zelvik::entry
