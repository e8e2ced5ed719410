#include "validator/ColumnDefinition.h"
#include "validator/Detail.h"
#include "validator/MessageKeys.h"
#include "validator/QueryValue.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

bool ValidateDataSource::CheckForbiddenNulls(ado::Connection& connection, const std::string& sql,
                                             const std::string& table, const std::string& column,
                                             bool alsoEmptyText) {
  NullCheckSql_ = sql;
  const Variant count = FirstValue(connection, NullCheckSql_);
  if (count.ToDouble() > 0) {
    CreateErrorInfoNode("C", "", table, column, ColumnErrInfo(table, column, keys::ForbiddenNulls),
                        ForbiddenValuesDetail(count.ToText(), alsoEmptyText));
    return false;
  }
  return true;
}

}  // namespace zelvik::validator
