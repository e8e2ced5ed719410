#pragma once

#include <memory>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Provider.h"
#include "platform/progress/ProgressSink.h"

namespace zelvik::ado::excel {

// Opens the workbook named by Data Source, .xlsx or .xls as its content
// says, reads it once into memory and serves Jet SQL and the schema rowsets
// from there. A missing, unreadable, damaged or encrypted file fails here
// with an Error naming the provider, the file and why. The last workbook
// read on a thread stays in memory, so that reopening the unchanged file
// costs no second read. How far the read has got goes to `progress`.
std::unique_ptr<ProviderSession> OpenWorkbookSession(const ConnectionString& connection,
                                                     progress::ProgressSink& progress);

}  // namespace zelvik::ado::excel
