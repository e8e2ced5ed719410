#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zelvik::ado::mdb {

// One row of a query's definition in MSysQueries; Attribute says what the
// row is (the query's kind, an input, an output field, a join, a clause).
struct QueryDefinitionRow {
  int attribute = 0;
  std::optional<std::string> name1;
  std::optional<std::string> name2;
  std::optional<std::string> expression;
  int64_t flag = 0;
};

// The inputs a query reads (tables or other queries), by name.
std::vector<std::string> QueryInputs(const std::vector<QueryDefinitionRow>& rows);

// The Jet SELECT of a saved select query, rows in their stored order;
// `isQuery` tells a saved query among the inputs from a table. Throws
// Untranslatable with the reason for any other kind of query and for a
// select query whose parts have no translation.
std::string SavedSelectSql(const std::vector<QueryDefinitionRow>& rows,
                           const std::function<bool(const std::string&)>& isQuery);

}  // namespace zelvik::ado::mdb
