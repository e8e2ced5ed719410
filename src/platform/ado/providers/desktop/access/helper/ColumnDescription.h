#pragma once

#include "platform/ado/ColumnInfo.h"

namespace zelvik::ado::mdb {

// Column types of the file format that libmdb 1.0 has no name for.
inline constexpr int kBigIntColumn = 0x13;

// What a recordset field over this libmdb column reports (Type,
// DefinedSize, Precision, NumericScale), as the Jet provider reports it.
// `characterWidth` is the stored bytes per character of Text columns:
// 1 in Jet 3 files, 2 in later ones.
ColumnInfo DescribeColumn(const char* name, int mdbType, int mdbSize, int mdbPrecision,
                          int mdbScale, int characterWidth);

}  // namespace zelvik::ado::mdb
