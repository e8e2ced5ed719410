#include "MdbTestSupport.h"

#include <gtest/gtest.h>

#include "platform/ado/ConnectionString.h"
#include "platform/ado/providers/jet_mdb/MdbSession.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::test {

std::unique_ptr<ado::ProviderSession> OpenMdb(const std::string& path) {
  return ado::OpenMdbSession(
      ado::ConnectionString::Parse("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path));
}

std::unique_ptr<ado::ProviderSession> OpenTestdataMdb(const std::string& relative) {
  return OpenMdb(Testdata(relative).string());
}

int64_t QueryCount(ado::ProviderSession& session, const std::string& sql,
                   const std::vector<Variant>& parameters) {
  const ado::ResultSet result = session.Execute(sql, parameters);
  if (result.rows.size() != 1 || result.rows[0].empty()) {
    ADD_FAILURE() << sql << " gave " << result.rows.size() << " rows";
    return -1;
  }
  return result.rows[0][0].ToInt64();
}

std::string OpenFailure(const std::string& path) {
  try {
    OpenMdb(path);
  } catch (const Error& e) {
    return e.Description();
  }
  return {};
}

}  // namespace zelvik::test
