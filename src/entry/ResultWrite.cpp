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
  // No transaction: the delete and every insert stand on their own, and a
  // failure keeps the rows written before it.
  try {
    connection.Open(StoredRConn_, "", "", -1);
    connection.Execute("delete from Zelvik_ErrInfo");
    ResultRoot_ = ResultDoc_->DocumentElement();
    for (const xml::Node& node : ResultRoot_.ChildNodes()) {
      // By position, as the records were written; ErrID is not stored.
      const ErrorRecord record = validator::ReadErrorRecord(node);
      connection.Execute(kInsert, {record.type, record.typeValue, record.tableName,
                                   record.columnName, record.errInfo});
    }
    result = verdict;
    connection.Close();
    return result;
  } catch (const std::exception& failure) {
    ResultWriteFailure_ = failure.what();
    // A connection that never opened fails to close as well, and that error
    // ends the call: callers get an error, not a verdict.
    connection.Close();
    return result;
  }
}

}  // namespace zelvik::entry
