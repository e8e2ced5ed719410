#include "ado/ProviderConformance.h"
#include "support/PostgresDatabase.h"

namespace zelvik::test {
namespace {

constexpr const char* kSetup =
    "CREATE TABLE People(Name varchar(50), Age integer);"
    "INSERT INTO People VALUES ('Ann', 30), ('', 41), (NULL, NULL);"
    "CREATE TABLE Zelvik_ErrInfo(Type varchar(10), TypeValue varchar(10), TableName varchar(255),"
    " ColumnName varchar(255), ErrInfo varchar(2000));"
    "INSERT INTO Zelvik_ErrInfo VALUES ('S', 'conn', '', '', 'an earlier run');";

ConformanceFixture PostgresFixture(const TempDir&) {
  ConformanceFixture fixture;
  fixture.skipReason = PostgresUnavailable();
  if (!fixture.skipReason.empty()) return fixture;
  auto database = std::make_shared<PostgresDatabase>(kSetup);
  fixture.connectionString = database->ConnectionString();
  fixture.password = database->Password();
  fixture.countQuery = "SELECT COUNT(*) FROM People";
  fixture.expectedCount = 3;
  fixture.fieldName = "age";
  fixture.sampleQuery = "SELECT * FROM People LIMIT 1";
  const std::string ours = ";Database=" + database->Name() + ";";
  fixture.missingConnectionString = fixture.connectionString;
  fixture.missingConnectionString.replace(fixture.missingConnectionString.find(ours), ours.size(),
                                          ";Database=no_such_database;");
  fixture.writeTable = "Zelvik_ErrInfo";
  fixture.holdsResults = true;
  fixture.keepAlive = std::move(database);
  return fixture;
}

INSTANTIATE_TEST_SUITE_P(Odbc, ProviderConformance,
                         ::testing::Values(ConformanceSource{"PostgreSQL", PostgresFixture}),
                         [](const ::testing::TestParamInfo<ConformanceSource>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace zelvik::test
