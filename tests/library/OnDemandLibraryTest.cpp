#include <gtest/gtest.h>

#include <string>

#include "platform/library/OnDemandLibrary.h"
#include "support/ErrorOf.h"
#include "zelvik/Error.h"

namespace zelvik::library {
namespace {

using Binding = OnDemandLibrary::Binding;

class OnDemandLibraryTest : public testing::TestWithParam<Binding> {};

TEST_P(OnDemandLibraryTest, ItsFunctionsAreTheLibrarysOwn) {
  const OnDemandLibrary zlib("libz.so.1", GetParam(), "the compression library", "Test");
  const char* (*version)() = nullptr;
  zlib.Bind(version, "zlibVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
  // A name that only a library it links defines is found as well.
  EXPECT_NE(zlib.Address("memcpy"), nullptr);
  EXPECT_EQ(zlib.Address("no_such_function_anywhere"), nullptr);
}

TEST_P(OnDemandLibraryTest, AMissingNameFailsSayingWhichAndWhere) {
  const OnDemandLibrary zlib("libz.so.1", GetParam(), "the compression library", "Test");
  void (*function)() = nullptr;
  const Error error = test::ErrorOf([&] { zlib.Bind(function, "no_such_function_anywhere"); });
  EXPECT_EQ(error.Number(), errc::DataAccess);
  EXPECT_EQ(error.Description(),
            "the compression library (libz.so.1) lacks no_such_function_anywhere");
  EXPECT_EQ(error.Source(), "Test");
  EXPECT_EQ(function, nullptr);
}

TEST_P(OnDemandLibraryTest, ALibraryThatIsNotThereFailsWithTheLoadersReason) {
  const Error error = test::ErrorOf(
      [&] { OnDemandLibrary("libzelvik-absent.so.7", GetParam(), "the absent library", "Test"); });
  EXPECT_EQ(error.Number(), errc::DataAccess);
  EXPECT_EQ(error.Description().rfind("the absent library (libzelvik-absent.so.7) cannot be "
                                      "loaded: libzelvik-absent.so.7: cannot open shared object",
                                      0),
            0u)
      << error.Description();
  EXPECT_EQ(error.Source(), "Test");
}

INSTANTIATE_TEST_SUITE_P(Bindings, OnDemandLibraryTest,
                         testing::Values(Binding::OwnFirst, Binding::Global),
                         [](const testing::TestParamInfo<Binding>& info) {
                           return info.param == Binding::OwnFirst ? "OwnFirst" : "Global";
                         });

}  // namespace
}  // namespace zelvik::library
