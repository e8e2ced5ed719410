#include "support/Testdata.h"

#include <cstdlib>
#include <system_error>

namespace zelvik::test {

std::filesystem::path TestdataDir() {
  const char* given = std::getenv("ZELVIK_TESTDATA_DIR");
  if (given != nullptr && *given != '\0') return given;
  std::error_code error;
  const std::filesystem::path shared(ZELVIK_TESTDATA_DIR);
  return std::filesystem::is_directory(shared, error)
             ? shared
             : std::filesystem::path(ZELVIK_FETCHED_TESTDATA_DIR);
}

std::filesystem::path Testdata(const std::string& relative) { return TestdataDir() / relative; }

std::string MissingTestdata(const std::string& relative) {
  std::error_code error;
  if (std::filesystem::exists(Testdata(relative), error)) return {};
  const std::string folder = TestdataDir().lexically_normal().string();
  const std::string where =
      std::filesystem::is_directory(TestdataDir(), error)
          ? relative + " is missing from the test data folder " + folder
          : "the test data folder " + folder + " (for " + relative + ") is absent";
  return where +
         "; scripts/fetch-testdata fetches the files that tests/data/MANIFEST.md lists (or set "
         "ZELVIK_TESTDATA_DIR to a folder that holds them)";
}

}  // namespace zelvik::test
