#include "platform/ado/ColumnInfo.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

TypeClassMap ValidateDataSource::CreateTypeClassMap() {
  TypeClassMap map;
  map.Add(ado::adChar, "CHAR");
  map.Add(ado::adVarWChar, "CHAR");
  map.Add(ado::adVarChar, "CHAR");
  map.Add(ado::adWChar, "CHAR");
  map.Add(ado::adLongVarWChar, "CHAR");
  map.Add(ado::adLongVarChar, "CHAR");
  map.Add(ado::adDouble, "DEC");
  map.Add(ado::adNumeric, "DEC");
  map.Add(ado::adSingle, "DEC");
  map.Add(ado::adSmallInt, "INT");
  map.Add(ado::adUnsignedTinyInt, "INT");
  map.Add(ado::adInteger, "INT");
  map.Add(ado::adDBTimeStamp, "DATE");
  map.Add(ado::adDate, "DATE");
  return map;
}

}  // namespace zelvik::validator
