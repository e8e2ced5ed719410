#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ado/ColumnInfo.h"

namespace zelvik::ado::sqlite {

// What a field of an SQLite column reports, from the column's declared type
// (null when it has none), so that an SQLite file reads like a desktop
// database file.
ColumnInfo ColumnInfoFromDeclaredType(const std::string& name, const char* declaredType);

// The other way: the SQL type that a column of ADO type `adoType` is
// declared with in SQLite. Text compares without regard to letter case, as
// Jet compares it.
const char* DeclaredSqlType(int32_t adoType);

// Whether a column of that type is declared as text.
inline bool IsTextType(int32_t adoType) {
  return std::string_view(DeclaredSqlType(adoType)).starts_with("TEXT");
}

}  // namespace zelvik::ado::sqlite
