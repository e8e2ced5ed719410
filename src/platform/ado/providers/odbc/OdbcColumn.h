#pragma once

#include <sql.h>

#include <functional>
#include <string>

#include "platform/ado/ColumnInfo.h"

namespace zelvik::ado::odbc {

// A result column as the driver describes it (its descriptor fields).
struct OdbcColumn {
  std::string name;
  SQLLEN conciseType = 0;
  SQLLEN length = 0;       // characters, digits, or 0 for unlimited
  SQLLEN octetLength = 0;  // bytes
  SQLLEN precision = 0;
  SQLLEN scale = 0;
  bool isUnsigned = false;
  std::string typeName;  // the server's own name of the type
};

// How a provider reports such a column as a field of the data access layer.
using ColumnMapper = std::function<ColumnInfo(const OdbcColumn&)>;

}  // namespace zelvik::ado::odbc
