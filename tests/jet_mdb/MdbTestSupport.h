#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Provider.h"
#include "zelvik/Variant.h"

namespace zelvik::test {

// A session on a file of the shared test data (or any path).
std::unique_ptr<ado::ProviderSession> OpenMdb(const std::string& path);
std::unique_ptr<ado::ProviderSession> OpenTestdataMdb(const std::string& relative);

// The first value of the first row of a query, as a number.
int64_t QueryCount(ado::ProviderSession& session, const std::string& sql,
                   const std::vector<Variant>& parameters = {});

// The description of the zelvik::Error that `open` fails with, or "" when
// it does not fail.
std::string OpenFailure(const std::string& path);

}  // namespace zelvik::test
