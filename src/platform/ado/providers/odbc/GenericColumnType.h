#pragma once

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/providers/odbc/OdbcColumn.h"

namespace zelvik::ado::odbc {

// The field that a column of any ODBC driver becomes: the type code of
// its SQL type, the size in characters for texts and in bytes otherwise,
// the precision of numbers and the scale of decimals (255 where none applies).
ColumnInfo GenericColumnInfo(const OdbcColumn& column);

}  // namespace zelvik::ado::odbc
