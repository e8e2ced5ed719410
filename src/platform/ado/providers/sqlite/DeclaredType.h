#pragma once

#include <string>

#include "platform/ado/ColumnInfo.h"

namespace zelvik::ado::sqlite {

// What a field of an SQLite column reports, from the column's declared type
// (null when it has none), so that an SQLite file reads like a desktop
// database file.
ColumnInfo ColumnInfoFromDeclaredType(const std::string& name, const char* declaredType);

}  // namespace zelvik::ado::sqlite
