#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zelvik/Variant.h"

namespace zelvik::ado {

// Data type codes of the data access layer (the OLE DB type indicators).
enum DataType : int32_t {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBoolean = 11,
  adDecimal = 14,
  adTinyInt = 16,
  adUnsignedTinyInt = 17,
  adBigInt = 20,
  adGUID = 72,
  adBinary = 128,
  adChar = 129,
  adWChar = 130,
  adNumeric = 131,
  adDBDate = 133,
  adDBTime = 134,
  adDBTimeStamp = 135,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adVarBinary = 204,
  adLongVarBinary = 205,
};

// 255 in Precision or NumericScale means "not applicable", as OLE DB reports it.
inline constexpr uint8_t NotApplicable = 255;

// What a recordset field reports about its column.
struct ColumnInfo {
  std::string name;
  int32_t type = adEmpty;
  int32_t definedSize = 0;
  uint8_t precision = NotApplicable;
  uint8_t numericScale = NotApplicable;
};

// A fully materialised result: the column descriptions and the rows, each
// row holding one value per column.
struct ResultSet {
  std::vector<ColumnInfo> columns;
  std::vector<std::vector<Variant>> rows;
};

}  // namespace zelvik::ado
