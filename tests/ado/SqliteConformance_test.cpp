#include "ado/ProviderConformance.h"
#include "ado/SqliteFixture.h"

namespace zelvik::test {
namespace {

constexpr const char* kScript =
    "CREATE TABLE People(Name NVARCHAR(50), Age INTEGER);"
    "INSERT INTO People VALUES ('Ann', 30), ('', 41), (NULL, NULL);";

ConformanceFixture SqliteFixture(const TempDir& dir, const std::string& provider,
                                 const std::string& countQuery) {
  const auto path = CreateSqliteFile(dir / "people.db", kScript);
  return {"Provider=" + provider + ";Data Source=" + path.string(),
          countQuery,
          3,
          "age",
          "SELECT * FROM People LIMIT 1",
          "Provider=" + provider + ";Data Source=" + (dir / "absent.db").string()};
}

INSTANTIATE_TEST_SUITE_P(
    Sqlite, ProviderConformance,
    ::testing::Values(ConformanceSource{"ResultDatabase",
                                        [](const TempDir& dir) {
                                          return SqliteFixture(dir, "SQLite",
                                                               "SELECT COUNT(*) FROM People");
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
