#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "platform/jet/JetTable.h"
#include "zelvik/Variant.h"

namespace zelvik::jet {

// The schema rowsets of a set of tables (see JetDatabase::OpenSchema).
ado::ResultSet SchemaRowset(const std::vector<std::shared_ptr<const Table>>& tables, int32_t schema,
                            const std::vector<Variant>& restrictions, const std::string& source);

// The type code that a schema rowset reports for a field type: the
// schema knows only the base type, not whether it is long or variable.
int32_t SchemaDataType(int32_t fieldType);

}  // namespace zelvik::jet
