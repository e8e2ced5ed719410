#pragma once

#include <memory>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Provider.h"
#include "platform/progress/ProgressSink.h"

namespace zelvik::ado {

// Opens the Access database file named by `Data Source`, read-only, in a
// reader process of its own, so that a damaged file cannot bring the host
// down. Fails with a description for a file that is missing, unreadable,
// no Access database, damaged, encrypted or protected by a password. How
// far the reader's reads have got goes to `progress`, which must outlive
// the session.
std::unique_ptr<ProviderSession> OpenMdbSession(const ConnectionString& connection,
                                                progress::ProgressSink& progress);

}  // namespace zelvik::ado
