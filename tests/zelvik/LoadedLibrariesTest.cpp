// The libraries a check loads: those of the source's reader and no others,
// since every library loaded costs every check at start; and how the readers'
// libraries are bound.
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

struct WatchedRun {
  ToolRun run;
  std::string loaderLog;  // what LD_DEBUG wrote, every process's
};

// `zelvik validate` of `source` (a file of the shared test data; empty: an
// SQLite file made here) against a configuration of three facts, with the
// loader reporting `what` (LD_DEBUG) and `preload` (LD_PRELOAD) given.
WatchedRun ValidateWatchingTheLoader(const std::string& source, const std::string& type,
                                     const std::string& what, const std::string& preload = {}) {
  InstallEveryProvider();
  RegisteredEnvironment environment;
  TempDir dir;
  std::string path = (dir / "source.db").string();
  if (source.empty()) {
    CreateSqliteFile(path, kSampleOrders);
  } else {
    path = Testdata(source).string();
  }
  dir.Write("system/ETLConfig.xml", kFaultySample);
  const std::string log = (dir / "ld").string();
  std::string prefix = environment.CommandPrefix() + "LD_DEBUG=" + what +
                       " LD_DEBUG_OUTPUT=" + ShellQuoted(log) + " ";
  if (!preload.empty()) prefix += "LD_PRELOAD=" + ShellQuoted(preload) + " ";
  WatchedRun watched;
  watched.run = RunTool(prefix,
                        {"validate", "--source", "S;Data Source=" + path, "--type", type,
                         "--system-dir", (dir / "system").string(), "--format", "json"},
                        dir);
  // The loader writes one log per process: <log>.<pid>.
  watched.loaderLog = RunCommand("cat " + ShellQuoted(log) + ".*").out;
  return watched;
}

// The first record's type, which shows that the source was read.
std::string FirstRecordType(const ToolRun& run) {
  const Json document = Json::parse(run.out);
  return document["errors"].empty() ? "" : document["errors"][0]["Type"].get<std::string>();
}

struct LoadingCase {
  const char* name;
  std::string source;
  std::string type;
  std::string firstRecordType;
  std::set<std::string> loaded;
  std::set<std::string> notLoaded;

  friend void PrintTo(const LoadingCase& c, std::ostream* out) { *out << c.name; }
};

class LoadedLibrariesTest : public testing::TestWithParam<LoadingCase> {};

TEST_P(LoadedLibrariesTest, ACheckLoadsOnlyWhatItsSourceNeeds) {
  const LoadingCase& c = GetParam();
  if (!c.source.empty()) ZELVIK_SKIP_WITHOUT_TESTDATA(c.source);
  const WatchedRun watched = ValidateWatchingTheLoader(c.source, c.type, "files");
  ASSERT_EQ(watched.run.status, 1) << watched.run.out << watched.run.err;
  EXPECT_EQ(FirstRecordType(watched.run), c.firstRecordType) << watched.run.out;

  std::set<std::string> loaded;
  const std::string& log = watched.loaderLog;
  for (size_t at = 0; (at = log.find("file=lib", at)) != std::string::npos;) {
    const size_t end = log.find_first_not_of(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-", at + 5);
    loaded.insert(log.substr(at + 5, end - at - 5));
    at = end;
  }
  ASSERT_TRUE(loaded.contains("libxml2")) << log;
  for (const std::string& library : c.loaded) EXPECT_TRUE(loaded.contains(library)) << library;
  for (const std::string& library : c.notLoaded) {
    EXPECT_FALSE(loaded.contains(library)) << library;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LoadedLibrariesTest,
    testing::Values(LoadingCase{"Xlsx",
                                "xlsx/Booleans.xlsx",
                                "2",
                                "T",
                                {"libminizip"},
                                {"libzip", "libcrypto", "libgsf-1", "libodbc", "libyaml-cpp"}},
                    LoadingCase{"Xls",
                                "xls/test2.xls",
                                "2",
                                "T",
                                {"libgsf-1"},
                                {"libminizip", "libodbc", "libyaml-cpp"}},
                    LoadingCase{"DesktopDatabase",
                                "",
                                "1",
                                "C",
                                {},
                                {"libminizip", "libgsf-1", "libodbc", "libyaml-cpp"}}),
    [](const testing::TestParamInfo<LoadingCase>& info) { return info.param.name; });

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// glibc's debugging allocator, preloadable where glibc ships it.
constexpr const char* kPreloadedAllocator = "libc_malloc_debug.so.0";

TEST(ReaderLibraryBindingTest, AnAllocatorPutFirstServesTheXlsLibrariesToo) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls/test2.xls");
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's runtime must be the first library";
  if (RunCommand(std::string("/sbin/ldconfig -p | grep -c ") + kPreloadedAllocator).out == "0\n") {
    GTEST_SKIP() << kPreloadedAllocator << " is not installed";
  }
  const WatchedRun watched =
      ValidateWatchingTheLoader("xls/test2.xls", "2", "bindings", kPreloadedAllocator);
  ASSERT_EQ(watched.run.status, 1) << watched.run.out << watched.run.err;
  EXPECT_EQ(FirstRecordType(watched.run), "T") << watched.run.out;
  // "binding file .../libglib-2.0.so.0 [0] to .../libc_malloc_debug.so.0 [0]: normal symbol
  // `malloc'"
  std::string glibMalloc;
  const std::string& log = watched.loaderLog;
  for (size_t at = 0; (at = log.find("binding file ", at)) != std::string::npos; ++at) {
    const std::string line = log.substr(at, log.find('\n', at) - at);
    if (line.find("/libglib-2.0.so.0 ") != std::string::npos &&
        line.find("symbol `malloc'") != std::string::npos) {
      glibMalloc = line;
      break;
    }
  }
  ASSERT_FALSE(glibMalloc.empty()) << "GLib's malloc was not bound in this run";
  EXPECT_NE(glibMalloc.find(kPreloadedAllocator), std::string::npos) << glibMalloc;
}

}  // namespace
}  // namespace zelvik::test
