#include "support/Testdata.h"

#include <cstdlib>
#include <system_error>

namespace zelvik::test {

std::filesystem::path TestdataDir() {
  const char* given = std::getenv("ZELVIK_TESTDATA_DIR");
  return given != nullptr && *given != '\0' ? std::filesystem::path(given)
                                            : std::filesystem::path(ZELVIK_TESTDATA_DIR);
}

std::filesystem::path Testdata(const std::string& relative) { return TestdataDir() / relative; }

std::string MissingTestdata(const std::string& relative) {
  std::error_code error;
  if (std::filesystem::exists(Testdata(relative), error)) return {};
  const std::string folder = TestdataDir().lexically_normal().string();
  const std::string where =
      std::filesystem::is_directory(TestdataDir(), error)
          ? relative + " is missing from the shared test folder " + folder
          : "the shared test folder " + folder + " (for " + relative + ") is absent";
  return where + "; set ZELVIK_TESTDATA_DIR to the folder that holds the shared test files";
}

}  // namespace zelvik::test
