#include <exception>

#include "entry/ZelvikDll.h"
#include "platform/ado/Connection.h"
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
    for (const xml::Node& record : ResultRoot_.ChildNodes()) {
      const std::vector<xml::Node> attributes = record.Attributes();
      if (attributes.size() < 6) {
        throw Error(errc::SubscriptOutOfRange,
                    "a record of the result document has " + std::to_string(attributes.size()) +
                        " attributes, not 6",
                    "Zelvik.ZelvikDll");
      }
      std::vector<Variant> values;
      // By position: ErrID (0) is not stored.
      for (size_t position = 1; position <= 5; ++position) {
        values.emplace_back(attributes[position].Text());
      }
      connection.Execute(kInsert, values);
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
