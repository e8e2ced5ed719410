#pragma once

// The behaviour every provider shares, as one suite (ProviderConformance.cpp)
// that each provider's tests instantiate in the same test program:
//
//   INSTANTIATE_TEST_SUITE_P(Mine, ProviderConformance,
//                            ::testing::Values(ConformanceSource{"Mine", MakeMySource}));

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Connection.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::test {

// A source prepared in `dir` for one test.
struct ConformanceFixture {
  std::string connectionString;         // opens the source
  std::string countQuery;               // one row, field 0 a count
  int64_t expectedCount = 0;            // what the count query yields
  std::string fieldName;                // a field of `sampleQuery`, in any letter case
  std::string sampleQuery;              // at most one row with `fieldName` among its fields
  std::string missingConnectionString;  // names a source that does not exist
  std::string password;                 // the one `connectionString` carries, if any
  // A table with the text columns of a result table (Type, TypeValue,
  // TableName, ColumnName, ErrInfo) holding one row; for a source, which a
  // check never writes to, any of its tables.
  std::string writeTable;
  bool holdsResults = false;        // whether the provider can hold a result table
  std::string skipReason;           // the source cannot be made here: why
  std::shared_ptr<void> keepAlive;  // whatever must outlive the test (a server database)
};

struct ConformanceSource {
  std::string name;
  std::function<ConformanceFixture(const TempDir& dir)> make;
};

inline std::ostream& operator<<(std::ostream& out, const ConformanceSource& source) {
  return out << source.name;
}

class ProviderConformance : public ::testing::TestWithParam<ConformanceSource> {
 protected:
  void SetUp() override {
    fixture_ = GetParam().make(dir_);
    if (!fixture_.skipReason.empty()) GTEST_SKIP() << fixture_.skipReason;
  }

  TempDir dir_;
  ConformanceFixture fixture_;
};

}  // namespace zelvik::test
