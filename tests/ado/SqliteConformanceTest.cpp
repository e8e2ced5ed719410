#include "ado/ProviderConformance.h"
#include "ado/SqliteFixture.h"

namespace zelvik::test {
namespace {

constexpr const char* kScript =
    "CREATE TABLE People(Name NVARCHAR(50), Age INTEGER);"
    "INSERT INTO People VALUES ('Ann', 30), ('', 41), (NULL, NULL);"
    "CREATE TABLE Zelvik_ErrInfo(Type VARCHAR(10), TypeValue VARCHAR(10), TableName VARCHAR(255),"
    " ColumnName VARCHAR(255), ErrInfo VARCHAR(2000));"
    "INSERT INTO Zelvik_ErrInfo VALUES ('S', 'conn', '', '', 'an earlier run');";

ConformanceFixture SqliteFixture(const TempDir& dir, const std::string& provider,
                                 const std::string& countQuery) {
  const auto path = CreateSqliteFile(dir / "people.db", kScript);
  ConformanceFixture fixture;
  fixture.connectionString = "Provider=" + provider + ";Data Source=" + path.string();
  fixture.countQuery = countQuery;
  fixture.expectedCount = 3;
  fixture.fieldName = "age";
  fixture.sampleQuery = "SELECT * FROM People LIMIT 1";
  fixture.missingConnectionString =
      "Provider=" + provider + ";Data Source=" + (dir / "absent.db").string();
  fixture.writeTable = "Zelvik_ErrInfo";
  return fixture;
}

INSTANTIATE_TEST_SUITE_P(
    Sqlite, ProviderConformance,
    ::testing::Values(ConformanceSource{"ResultDatabase",
                                        [](const TempDir& dir) {
                                          ConformanceFixture fixture = SqliteFixture(
                                              dir, "SQLite", "SELECT COUNT(*) FROM People");
                                          fixture.holdsResults = true;
                                          return fixture;
                                        }},
                      ConformanceSource{"DesktopDatabaseFile",
                                        [](const TempDir& dir) {
                                          ConformanceFixture fixture =
                                              SqliteFixture(dir, "Microsoft.Jet.OLEDB.4.0",
                                                            "SELECT COUNT(*) FROM [people]");
                                          fixture.sampleQuery = "SELECT TOP 1 * FROM [People]";
                                          return fixture;
                                        }}),
    [](const ::testing::TestParamInfo<ConformanceSource>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvik::test
