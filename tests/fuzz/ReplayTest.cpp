// Replays the inputs kept for each fuzz harness: what a fuzzer once found
// (and the seeds it started from) must keep passing, most of all under the
// sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Harnesses.h"
#include "support/ReadFile.h"

namespace zelvik::fuzz {
namespace {

using Harness = void (*)(Input);

// Each harness replays the files of tests/fuzz/<its name>/.
const std::map<std::string, Harness>& HarnessesByName() {
  static const std::map<std::string, Harness> harnesses = {
      {"FuzzConfiguration", &FuzzConfiguration}, {"FuzzMdbPages", &FuzzMdbPages},
      {"FuzzSheetScanner", &FuzzSheetScanner},   {"FuzzSourceDescription", &FuzzSourceDescription},
      {"FuzzSqliteFile", &FuzzSqliteFile},       {"FuzzWorkbookFile", &FuzzWorkbookFile},
      {"FuzzXlsxPart", &FuzzXlsxPart},
  };
  return harnesses;
}

class KeptInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptInputs, RunToTheirEnd) {
  const std::filesystem::path folder =
      std::filesystem::path(ZELVIK_SOURCE_DIR) / "tests/fuzz" / GetParam();
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  ASSERT_FALSE(inputs.empty()) << "no inputs kept in " << folder;
  Harness harness = HarnessesByName().at(GetParam());
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    std::string bytes = test::ReadFile(path);
    harness({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  }
}

std::vector<std::string> HarnessNames() {
  std::vector<std::string> names;
  for (const auto& [name, harness] : HarnessesByName()) names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Harnesses, KeptInputs, ::testing::ValuesIn(HarnessNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zelvik::fuzz
