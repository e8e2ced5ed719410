#include <filesystem>

#include "ado/ProviderConformance.h"
#include "support/Testdata.h"

namespace zelvik::test {
namespace {

// A source from the shared test files, which a user's clone lacks.
ConformanceFixture SharedFile(const TempDir& dir, const std::string& relative,
                              const std::string& properties, const std::string& table, int64_t rows,
                              const std::string& field) {
  ConformanceFixture fixture;
  fixture.skipReason = MissingTestdata(relative);
  if (!fixture.skipReason.empty()) return fixture;
  const std::filesystem::path path = Testdata(relative);
  const std::string provider = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
  fixture.connectionString = provider + path.string() + properties;
  fixture.countQuery = "SELECT COUNT(*) FROM " + table;
  fixture.expectedCount = rows;
  fixture.fieldName = field;
  fixture.sampleQuery = "SELECT TOP 1 * FROM " + table;
  fixture.missingConnectionString =
      provider + (dir / ("absent" + path.extension().string())).string() + properties;
  fixture.writeTable = table;
  return fixture;
}

INSTANTIATE_TEST_SUITE_P(
    Jet, ProviderConformance,
    ::testing::Values(ConformanceSource{"AccessFile",
                                        [](const TempDir& dir) {
                                          return SharedFile(dir, "mdb/testV2000.mdb", "",
                                                            "[Table1]", 2, "a");
                                        }},
                      ConformanceSource{"XlsWorkbook",
                                        [](const TempDir& dir) {
                                          return SharedFile(dir, "xls/test2.xls",
                                                            ";Extended Properties=Excel 8.0;",
                                                            "[Sheet1$]", 23, "A");
                                        }},
                      ConformanceSource{"XlsxWorkbook",
                                        [](const TempDir& dir) {
                                          return SharedFile(dir, "xlsx/datasets.xlsx",
                                                            ";Extended Properties=Excel 8.0;",
                                                            "[chickwts$]", 71, "Feed");
                                        }}),
    [](const ::testing::TestParamInfo<ConformanceSource>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvik::test
