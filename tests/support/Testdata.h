#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zelvik::test {

// The folder of the shared test files: $ZELVIK_TESTDATA_DIR when set, else
// the one beside the checkout, else tests/data/files where
// scripts/fetch-testdata puts them (a user's clone has neither at first).
std::filesystem::path TestdataDir();

// The path of a file of the shared test data, e.g. Testdata("mdb/nwind.mdb").
std::filesystem::path Testdata(const std::string& relative);

// Why a test that needs `relative` (a file or folder of the shared test
// data) cannot run here; empty when it is there.
std::string MissingTestdata(const std::string& relative);

}  // namespace zelvik::test

// Skips the calling test, saying which folder is missing and how to point
// the tests at another one, when `relative` is absent from the test data.
#define ZELVIK_SKIP_WITHOUT_TESTDATA(relative)                                     \
  if (const std::string zelvikMissing = ::zelvik::test::MissingTestdata(relative); \
      !zelvikMissing.empty())                                                      \
  GTEST_SKIP() << zelvikMissing
