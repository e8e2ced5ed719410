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
  return "the shared test files are not here: " + Testdata(relative).string() +
         " is missing (set ZELVIK_TESTDATA_DIR to the folder that holds them)";
}

}  // namespace zelvik::test
