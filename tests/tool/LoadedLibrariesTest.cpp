// The libraries a check loads: those of the source's reader and no others,
// since every library loaded costs every check at start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SqliteFile.h"
#include "support/Testdata.h"

namespace zelvik::test {
namespace {

using Json = nlohmann::json;

struct LoadingCase {
  const char* name;
  std::string source;  // a file of the shared test data; empty: an SQLite file made here
  std::string type;
  std::string firstRecordType;  // shows that the source was read
  std::set<std::string> loaded;
  std::set<std::string> notLoaded;

  friend void PrintTo(const LoadingCase& c, std::ostream* out) { *out << c.name; }
};

class LoadedLibrariesTest : public testing::TestWithParam<LoadingCase> {};

TEST_P(LoadedLibrariesTest, ACheckLoadsOnlyWhatItsSourceNeeds) {
  const LoadingCase& c = GetParam();
  if (!c.source.empty()) ZELVIK_SKIP_WITHOUT_TESTDATA(c.source);
  InstallEveryProvider();
  RegisteredEnvironment environment;
  TempDir dir;
  std::string source = (dir / "source.db").string();
  if (c.source.empty()) {
    CreateSqliteFile(source, kSampleOrders);
  } else {
    source = Testdata(c.source).string();
  }
  dir.Write("system/ETLConfig.xml", kFaultySample);
  const std::string log = (dir / "ld").string();
  const ToolRun run = RunTool(
      environment.CommandPrefix() + "LD_DEBUG=files LD_DEBUG_OUTPUT=" + ShellQuoted(log) + " ",
      {"validate", "--source", "S;Data Source=" + source, "--type", c.type, "--system-dir",
       (dir / "system").string(), "--format", "json"},
      dir);
  ASSERT_EQ(run.status, 1) << run.out << run.err;
  const Json document = Json::parse(run.out);
  ASSERT_FALSE(document["errors"].empty()) << run.out;
  EXPECT_EQ(document["errors"][0]["Type"], c.firstRecordType) << run.out;

  // The loader writes one log per process: <log>.<pid>.
  const Command files =
      RunCommand("cat " + ShellQuoted(log) + ".* | grep -o 'file=lib[A-Za-z0-9_-]*' | sort -u");
  std::set<std::string> loaded;
  for (size_t at = 0; (at = files.out.find("file=", at)) != std::string::npos;) {
    const size_t end = files.out.find('\n', at);
    loaded.insert(files.out.substr(at + 5, end - at - 5));
    at = end;
  }
  ASSERT_TRUE(loaded.contains("libxml2")) << files.out;
  for (const std::string& library : c.loaded) EXPECT_TRUE(loaded.contains(library)) << library;
  for (const std::string& library : c.notLoaded) {
    EXPECT_FALSE(loaded.contains(library)) << library;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LoadedLibrariesTest,
    testing::Values(
        LoadingCase{"Xlsx", "xlsx/Booleans.xlsx", "2", "T", {"libzip"}, {"libgsf-1", "libodbc"}},
        LoadingCase{"Xls", "xls/test2.xls", "2", "T", {"libgsf-1"}, {"libzip", "libodbc"}},
        LoadingCase{"DesktopDatabase", "", "1", "C", {}, {"libzip", "libgsf-1", "libodbc"}}),
    [](const testing::TestParamInfo<LoadingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvik::test
