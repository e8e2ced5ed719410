#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Provider.h"
#include "support/Testdata.h"
#include "zelvik/Variant.h"

namespace zelvik::test {

// A session on a file of the shared test data (or any path), whose reads
// the settings' listener hears.
std::unique_ptr<ado::ProviderSession> OpenMdb(const std::string& path);
std::unique_ptr<ado::ProviderSession> OpenTestdataMdb(const std::string& relative);

// The first value of the first row of a query, as a number.
int64_t QueryCount(ado::ProviderSession& session, const std::string& sql,
                   const std::vector<Variant>& parameters = {});

// The description of the zelvik::Error that `open` fails with, or "" when
// it does not fail.
std::string OpenFailure(const std::string& path);

// The child processes (readers) of this test process not yet reaped, but
// for those there were when the last OnOwnThread began: the spare that an
// earlier test left to the main thread.
std::vector<pid_t> Children();
// True when no child but those earlier ones is left, not even one to be
// reaped.
bool NoChildLeft();
// Runs `body` on a thread of its own and waits for it, so that the spare
// reader the thread keeps has ended when this returns. A zelvik::Error
// that escapes `body` is a test failure.
void OnOwnThread(const std::function<void()>& body);

}  // namespace zelvik::test
