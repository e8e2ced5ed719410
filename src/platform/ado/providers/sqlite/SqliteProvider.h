#pragma once

#include <memory>

#include "platform/ado/Provider.h"

namespace zelvik::ado {

// Provider "SQLite": an existing SQLite file named by Data Source, opened
// for reading and writing (the result database). It never creates a file.
std::unique_ptr<Provider> MakeSqliteProvider();

}  // namespace zelvik::ado
