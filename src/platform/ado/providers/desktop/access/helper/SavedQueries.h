#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ado/jet_engine/JetDatabase.h"
#include "platform/ado/jet_engine/JetTable.h"

namespace zelvik::ado::mdb {

struct SavedQueryName {
  std::string name;
  int64_t id = 0;  // its Id in MSysObjects, ObjectId in MSysQueries
};

struct UnreadableQuery {
  std::string name;
  std::string reason;
};

// Adds each saved select query as a view of `engine`, from its definition
// rows in `definitions` (the file's MSysQueries). Returns the queries that
// cannot be read and why; a query built on one of them cannot be read either.
std::vector<UnreadableQuery> AddSavedQueries(jet::JetDatabase& engine,
                                             const jet::Table* definitions,
                                             const std::vector<SavedQueryName>& queries);

}  // namespace zelvik::ado::mdb
