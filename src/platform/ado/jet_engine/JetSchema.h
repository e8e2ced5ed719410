#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/jet_engine/JetTable.h"
#include "zelvik/Variant.h"

namespace zelvik::jet {

// The schema rowsets of a set of tables (see JetDatabase::OpenSchema).
ado::ResultSet SchemaRowset(std::vector<const TableDescription*> tables, int32_t schema,
                            const std::vector<Variant>& restrictions, const std::string& source);

template <class Described>
ado::ResultSet SchemaRowset(const std::vector<std::shared_ptr<const Described>>& tables,
                            int32_t schema, const std::vector<Variant>& restrictions,
                            const std::string& source) {
  std::vector<const TableDescription*> list;
  list.reserve(tables.size());
  for (const auto& table : tables) list.push_back(table.get());
  return SchemaRowset(std::move(list), schema, restrictions, source);
}

// The type code that a schema rowset reports for a field type: the
// schema knows only the base type, not whether it is long or variable.
int32_t SchemaDataType(int32_t fieldType);

}  // namespace zelvik::jet
