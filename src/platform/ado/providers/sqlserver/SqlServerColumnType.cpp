#include "platform/ado/providers/sqlserver/SqlServerColumnType.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <limits>

#include "platform/text/LetterCase.h"

namespace zelvik::ado::sqlserver {
namespace {

constexpr int32_t kLongText = std::numeric_limits<int32_t>::max();  // text, varchar(max)
constexpr int32_t kLongWideText = 1073741823;                       // ntext, nvarchar(max)

int32_t Size(SQLLEN length) {
  return length < 0 || length > kLongText ? kLongText : static_cast<int32_t>(length);
}

ColumnInfo Sized(const std::string& name, int32_t type, int32_t size) {
  return ColumnInfo{name, type, size};
}

ColumnInfo Fixed(const std::string& name, int32_t type, int32_t size, uint8_t precision,
                 uint8_t scale = NotApplicable) {
  return ColumnInfo{name, type, size, precision, scale};
}

}  // namespace

ColumnInfo SqlServerColumnInfo(const odbc::OdbcColumn& column) {
  const std::string& name = column.name;
  const std::string typeName = text::Lowered(column.typeName);
  // Length 0 is the driver's word for a max type.
  const bool unlimited = column.length == 0;
  switch (column.conciseType) {
    case SQL_CHAR:
      return Sized(name, adChar, Size(column.length));
    case SQL_VARCHAR:
      return unlimited ? Sized(name, adLongVarChar, kLongText)
                       : Sized(name, adVarChar, Size(column.length));
    case SQL_LONGVARCHAR:
      return Sized(name, adLongVarChar, kLongText);
    case SQL_WCHAR:
      return Sized(name, adWChar, Size(column.length));
    case SQL_WVARCHAR:
      return unlimited ? Sized(name, adLongVarWChar, kLongWideText)
                       : Sized(name, adVarWChar, Size(column.length));
    case SQL_WLONGVARCHAR:
      return Sized(name, adLongVarWChar, kLongWideText);
    case SQL_BINARY:
      return Sized(name, adBinary, Size(column.length));
    case SQL_VARBINARY:
      return unlimited ? Sized(name, adLongVarBinary, kLongText)
                       : Sized(name, adVarBinary, Size(column.length));
    case SQL_LONGVARBINARY:
      return Sized(name, adLongVarBinary, kLongText);
    case SQL_INTEGER:
      return Fixed(name, adInteger, 4, 10);
    case SQL_SMALLINT:
      return Fixed(name, adSmallInt, 2, 5);
    case SQL_TINYINT:
      return Fixed(name, adUnsignedTinyInt, 1, 3);
    case SQL_BIGINT:
      return Fixed(name, adBigInt, 8, 19);
    case SQL_BIT:
      return Fixed(name, adBoolean, 2, NotApplicable);
    case SQL_REAL:
      return Fixed(name, adSingle, 4, 7);
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return Fixed(name, adDouble, 8, 15);
    case SQL_GUID:
      return Fixed(name, adGUID, 16, NotApplicable);
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      // money and smallmoney come as decimals; their name tells them apart.
      if (typeName == "money" || typeName == "smallmoney") return Fixed(name, adCurrency, 8, 19);
      return Fixed(name, adNumeric, 19, static_cast<uint8_t>(column.precision),
                   static_cast<uint8_t>(column.scale));
    case SQL_TYPE_TIMESTAMP:
      if (typeName == "datetime" || typeName == "smalldatetime") {
        // 23 digits with 3 of a second for datetime, 16 and 0 for smalldatetime.
        return Fixed(name, adDBTimeStamp, 16, static_cast<uint8_t>(column.length),
                     static_cast<uint8_t>(column.scale));
      }
      return Sized(name, adVarWChar, Size(column.length));  // datetime2
    default:
      // date, time(n), datetimeoffset(n) and anything newer: nvarchar of
      // their literal's length.
      return Sized(name, adVarWChar, Size(column.length));
  }
}

}  // namespace zelvik::ado::sqlserver
