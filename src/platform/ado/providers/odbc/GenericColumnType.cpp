#include "platform/ado/providers/odbc/GenericColumnType.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <limits>

namespace zelvik::ado::odbc {
namespace {

int32_t Clamped(SQLLEN value) {
  if (value < 0) return 0;
  return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(value);
}

uint8_t Digits(SQLLEN value) { return value < 0 || value > 254 ? NotApplicable : value; }

}  // namespace

ColumnInfo GenericColumnInfo(const OdbcColumn& column) {
  ColumnInfo info{column.name};
  const auto sized = [&](int32_t type) {
    info.type = type;
    info.definedSize = Clamped(column.length);
  };
  const auto fixed = [&](int32_t type, int32_t bytes, uint8_t precision) {
    info.type = type;
    info.definedSize = bytes;
    info.precision = precision;
  };
  switch (column.conciseType) {
    case SQL_CHAR:
      sized(adChar);
      break;
    case SQL_VARCHAR:
      sized(adVarChar);
      break;
    case SQL_LONGVARCHAR:
      sized(adLongVarChar);
      break;
    case SQL_WCHAR:
      sized(adWChar);
      break;
    case SQL_WVARCHAR:
      sized(adVarWChar);
      break;
    case SQL_WLONGVARCHAR:
      sized(adLongVarWChar);
      break;
    case SQL_BINARY:
      sized(adBinary);
      break;
    case SQL_VARBINARY:
      sized(adVarBinary);
      break;
    case SQL_LONGVARBINARY:
      sized(adLongVarBinary);
      break;
    case SQL_TINYINT:
      fixed(column.isUnsigned ? adUnsignedTinyInt : adTinyInt, 1, 3);
      break;
    case SQL_SMALLINT:
      fixed(adSmallInt, 2, 5);
      break;
    case SQL_INTEGER:
      fixed(adInteger, 4, 10);
      break;
    case SQL_BIGINT:
      fixed(adBigInt, 8, 19);
      break;
    case SQL_REAL:
      fixed(adSingle, 4, 7);
      break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      fixed(adDouble, 8, 15);
      break;
    case SQL_BIT:
      fixed(adBoolean, 2, NotApplicable);
      break;
    case SQL_GUID:
      fixed(adGUID, 16, NotApplicable);
      break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      fixed(adNumeric, 19, Digits(column.precision));
      info.numericScale = Digits(column.scale);
      break;
    case SQL_TYPE_DATE:
      fixed(adDBDate, 6, Digits(column.length));
      break;
    case SQL_TYPE_TIME:
      fixed(adDBTime, 6, Digits(column.length));
      break;
    case SQL_TYPE_TIMESTAMP:
      fixed(adDBTimeStamp, 16, Digits(column.length));
      info.numericScale = Digits(column.precision);
      break;
    default:
      sized(adVarWChar);
      break;  // reads as text, whatever the driver's own type
  }
  return info;
}

}  // namespace zelvik::ado::odbc
