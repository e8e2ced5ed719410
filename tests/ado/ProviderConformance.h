#pragma once

// The behaviour every provider shares, as one suite that a provider's tests
// instantiate:
//
//   INSTANTIATE_TEST_SUITE_P(Mine, ProviderConformance,
//                            ::testing::Values(ConformanceSource{"Mine", MakeMySource}));

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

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
  void SetUp() override { fixture_ = GetParam().make(dir_); }

  TempDir dir_;
  ConformanceFixture fixture_;
};

TEST_P(ProviderConformance, ExecuteStandsOnTheFirstRowWithAnExactCount) {
  ado::Connection connection;
  connection.SetCursorLocation(ado::adUseClient);
  connection.Open(fixture_.connectionString);
  auto count = connection.Execute(fixture_.countQuery);
  EXPECT_EQ(count->RecordCount(), 1);
  EXPECT_FALSE(count->EOF_());
  EXPECT_EQ(count->GetFields().Item(0).Value().ToInt64(), fixture_.expectedCount);
  count->MoveNext();
  EXPECT_TRUE(count->EOF_());
  EXPECT_EQ(ErrorNumberOf([&] { count->GetFields().Item(0).Value(); }), errc::NoCurrentRecord);
}

TEST_P(ProviderConformance, FieldsByNameAndPosition) {
  ado::Connection connection;
  connection.Open(fixture_.connectionString);
  auto sample = connection.Execute(fixture_.sampleQuery);
  ado::Fields fields = sample->GetFields();
  ASSERT_GT(fields.Count(), 0);
  std::string upper = fixture_.fieldName;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const ado::Field byName = fields.Item(upper);
  bool found = false;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    found = found || fields.Item(i).Name() == byName.Name();
  }
  EXPECT_TRUE(found);
  EXPECT_NE(byName.Type(), ado::adEmpty);
  EXPECT_EQ(ErrorNumberOf([&] { fields.Item("no such field here"); }), errc::ItemNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fields.Item(fields.Count()); }), errc::ItemNotFound);
}

TEST_P(ProviderConformance, OpenAndCloseFollowTheObjectState) {
  ado::Connection connection;
  EXPECT_EQ(ErrorNumberOf([&] { connection.Close(); }), errc::ObjectClosed);
  connection.Open(fixture_.connectionString);
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_NE(ErrorNumberOf([&] { connection.Open(fixture_.connectionString); }), 0);
  connection.Close();
  EXPECT_EQ(ErrorNumberOf([&] { connection.Close(); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { connection.Execute(fixture_.countQuery); }), errc::ObjectClosed);
  connection.Open(fixture_.connectionString);  // a closed connection opens again
  EXPECT_EQ(connection.Execute(fixture_.countQuery)->GetFields().Item(0).Value().ToInt64(),
            fixture_.expectedCount);
}

TEST_P(ProviderConformance, FailuresNeverShowThePassword) {
  const std::string secret = "Zq7-secret-Pw";
  ado::Connection connection;
  try {
    connection.Open(fixture_.missingConnectionString + ";Password=" + secret, "", secret);
    FAIL() << "a missing source opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.Description().find(secret), std::string::npos) << e.Description();
    EXPECT_FALSE(e.Description().empty());
  }
  EXPECT_FALSE(connection.IsOpen());
  connection.Open(fixture_.connectionString + ";Password=" + secret);
  EXPECT_EQ(connection.Description().find(secret), std::string::npos);
}

}  // namespace zelvik::test
