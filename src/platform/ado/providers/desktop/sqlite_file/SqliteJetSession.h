#pragma once

#include <memory>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Provider.h"

namespace zelvik::ado {

// An SQLite file as a desktop database file: opened read-only whatever the
// Mode, queried with Jet SQL run by SQLite on the file itself (text compared
// without regard to letter case), with an msysobjects table (Name, Type: 1
// for a table, 5 for a view) and fields typed by declared type.
std::unique_ptr<ProviderSession> OpenSqliteJetSession(const ConnectionString& connection);

}  // namespace zelvik::ado
