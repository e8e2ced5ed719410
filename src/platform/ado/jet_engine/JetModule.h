#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ado/jet_engine/JetTable.h"

namespace zelvik::jet {

// The virtual table of one Table source.
struct JetModuleContext;
struct JetVirtualTable {
  sqlite3_vtab base{};  // first, so that SQLite's pointer is ours
  const Table* table = nullptr;
  JetModuleContext* context = nullptr;
};

// What the module shares with its database: the sources by the index that
// each virtual table names in its CREATE statement, the virtual tables that
// exist, and the failure a source raised while SQLite was reading it.
struct JetModuleContext {
  std::vector<std::shared_ptr<const Table>> tables;
  std::vector<const JetVirtualTable*> live;
  std::exception_ptr sourceFailure;
};

// Registers the module "jet" on `db`; `context` must outlive the connection.
// Returns SQLite's result code.
int RegisterJetModule(sqlite3* db, JetModuleContext& context);

}  // namespace zelvik::jet
