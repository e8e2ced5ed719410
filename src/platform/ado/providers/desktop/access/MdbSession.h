#pragma once

#include <memory>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Provider.h"

namespace zelvik::ado {

// Opens the Access database file named by `Data Source`, read-only, in a
// reader process of its own, so that a damaged file cannot bring the host
// down. Fails with a description for a file that is missing, unreadable,
// no Access database, damaged, encrypted or protected by a password.
std::unique_ptr<ProviderSession> OpenMdbSession(const ConnectionString& connection);

}  // namespace zelvik::ado
