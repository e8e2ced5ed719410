#include "platform/ado/providers/desktop/access/helper/ColumnDescription.h"

#include <glib.h>
// glib first: mdbtools.h includes it inside extern "C".
#include <mdbtools.h>

namespace zelvik::ado::mdb {

ColumnInfo DescribeColumn(const char* name, int mdbType, int mdbSize, int mdbPrecision,
                          int mdbScale, int characterWidth) {
  constexpr uint8_t na = NotApplicable;
  switch (mdbType) {
    case MDB_TEXT:
      return {name, adVarWChar, mdbSize / characterWidth, na, na};
    case MDB_MEMO:
      return {name, adLongVarWChar, 536870910, na, na};
    case MDB_BYTE:
      return {name, adUnsignedTinyInt, 1, 3, na};
    case MDB_INT:
      return {name, adSmallInt, 2, 5, na};
    case MDB_LONGINT:
      return {name, adInteger, 4, 10, na};
    case MDB_FLOAT:
      return {name, adSingle, 4, 7, na};
    case MDB_DOUBLE:
      return {name, adDouble, 8, 15, na};
    case MDB_NUMERIC:
      // libmdb keeps the precision in col_scale and the scale in col_prec.
      return {name, adNumeric, 19, static_cast<uint8_t>(mdbScale),
              static_cast<uint8_t>(mdbPrecision)};
    case MDB_MONEY:
      return {name, adCurrency, 8, 19, na};
    case MDB_DATETIME:
      return {name, adDate, 8, na, na};
    case MDB_BOOL:
      return {name, adBoolean, 2, na, na};
    case MDB_REPID:
      return {name, adGUID, 16, na, na};
    case MDB_BINARY:
      return {name, adVarBinary, mdbSize, na, na};
    case kBigIntColumn:
      return {name, adBigInt, 8, 19, na};
    case MDB_OLE:
    default:
      // Attachments, multi-value and other later types come through as bytes.
      return {name, adLongVarBinary, 1073741823, na, na};
  }
}

}  // namespace zelvik::ado::mdb
