#include "ado/ProviderConformance.h"
#include "support/SqlServerTestServer.h"

namespace zelvik::test {
namespace {

ConformanceFixture SqlServerFixture(const TempDir&) {
  ConformanceFixture fixture;
  fixture.skipReason = SqlServerUnavailable();
  if (!fixture.skipReason.empty()) return fixture;
  SqlServerTarget target = TestSqlServer();
  fixture.connectionString = target.ConnectionString();
  fixture.password = target.password;
  fixture.countQuery = "SELECT COUNT(*) FROM [Customers]";
  fixture.expectedCount = 3;
  fixture.fieldName = "city";
  fixture.sampleQuery = "SELECT TOP 1 * FROM [Customers]";
  target.database = "NoSuchDatabase";
  fixture.missingConnectionString = target.ConnectionString();
  fixture.writeTable = "ConformanceResults";
  fixture.holdsResults = true;
  return fixture;
}

INSTANTIATE_TEST_SUITE_P(SqlServer, ProviderConformance,
                         ::testing::Values(ConformanceSource{"TdsTestServer", SqlServerFixture}),
                         [](const ::testing::TestParamInfo<ConformanceSource>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace zelvik::test
