#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ado/Connection.h"
#include "support/ErrorOf.h"
#include "support/PostgresDatabase.h"
#include "support/SilentPeer.h"

namespace zelvik::test {
namespace {

constexpr const char* kDriver = "Driver={PostgreSQL Unicode};Server=127.0.0.1;";

#define SKIP_WITHOUT_POSTGRES()                                      \
  if (const std::string why = PostgresUnavailable(); !why.empty()) { \
    GTEST_SKIP() << why;                                             \
  }

struct OpenFailure {
  const char* name;
  std::string connectionString;  // "{port}" and "{secret}" filled in
  std::string expected;          // a part of the description
};

void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.name; }

class MsdasqlOpenFailure : public testing::TestWithParam<OpenFailure> {};

// Each ends quickly with a description that names the provider and the
// reason, never the password; a silent server ends at the login time-out.
TEST_P(MsdasqlOpenFailure, FailsClearlyWithoutThePassword) {
  const OpenFailure& c = GetParam();
  SilentPeer silent;
  const std::string secret = "Pw-7hQz-never-shown";
  std::string text = c.connectionString;
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"{silent}", std::to_string(silent.Port())},
        {"{unused}", std::to_string(UnusedPort())},
        {"{secret}", secret}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
      text.replace(at, mark.size(), value);
    }
  }
  ado::Connection connection;
  const Error error = ErrorOf([&] { connection.Open(text); });
  EXPECT_NE(error.Description().find("MSDASQL"), std::string::npos) << error.Description();
  EXPECT_NE(error.Description().find(c.expected), std::string::npos) << error.Description();
  EXPECT_EQ(error.Description().find(secret), std::string::npos) << error.Description();
  EXPECT_FALSE(connection.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MsdasqlOpenFailure,
    testing::Values(
        OpenFailure{"NothingListens",
                    std::string(kDriver) + "Port={unused};Database=x;Uid=u;Pwd={secret}",
                    "cannot be opened"},
        OpenFailure{
            "SilentServer",
            std::string(kDriver) + "Port={silent};Database=x;Uid=u;Pwd={secret};Connect Timeout=1",
            "cannot be opened"},
        OpenFailure{"UnknownDriver", "Driver={No Such Driver};Pwd={secret}", "No Such Driver"},
        OpenFailure{"UnknownDataSource", "DSN=no-such-dsn;Password={secret}", "no-such-dsn"},
        OpenFailure{"NeitherDataSourceNorDriver", "Provider=MSDASQL;Server=x;Pwd={secret}",
                    "names no ODBC data source"},
        OpenFailure{"BadConnectTimeout", std::string(kDriver) + "Connect Timeout=soon",
                    "Connect Timeout must be a whole number"}),
    [](const testing::TestParamInfo<OpenFailure>& info) { return info.param.name; });

// A password with ";" or braces must not smuggle in a key of its own (here
// a database the login could reach).
TEST(Msdasql, ARefusedLoginNamesTheReasonButNotThePassword) {
  SKIP_WITHOUT_POSTGRES();
  PostgresDatabase database;
  for (const std::string wrong : {"Wr0ng-Secret", "{x;Database=postgres}"}) {
    std::string text = database.ConnectionString();
    text.replace(text.find(database.Password()), database.Password().size(), wrong);
    const Error error = ErrorOf([&] { ado::Connection().Open(text); });
    EXPECT_NE(error.Description().find("password authentication failed"), std::string::npos)
        << error.Description();
    const std::string secret = wrong.substr(wrong.front() == '{' ? 1 : 0, 8);
    EXPECT_EQ(error.Description().find(secret), std::string::npos) << error.Description();
  }
}

TEST(Msdasql, AConnectionStringWithoutProviderGoesThroughOdbc) {
  SKIP_WITHOUT_POSTGRES();
  PostgresDatabase database("CREATE TABLE t(x integer); INSERT INTO t VALUES (7);");
  std::string text = database.ConnectionString();
  text.erase(0, text.find(';') + 1);  // drops Provider=MSDASQL
  ado::Connection connection;
  connection.Open(text);
  EXPECT_EQ(connection.Execute("SELECT x FROM t")->GetFields().Item(0).Value().ToInt32(), 7);
}

// The field each PostgreSQL column becomes, and its value read back.
TEST(Msdasql, ColumnsMapToTheDataTypeCodesAndValuesReadBack) {
  SKIP_WITHOUT_POSTGRES();
  PostgresDatabase database(
      "CREATE TABLE t(c_char char(5), c_varchar varchar(50), c_text text, c_smallint smallint,"
      " c_int integer, c_bigint bigint, c_numeric numeric(18,2), c_real real,"
      " c_double double precision, c_date date, c_timestamp timestamp, c_null integer);"
      "INSERT INTO t VALUES ('ab', '中文', 'long ''text''', -3, 42, 9000000000, 12345.67, 2.5,"
      " 3.25, '2024-02-29', '2024-02-29 12:34:56', NULL);");
  ado::Connection connection;
  connection.Open(database.ConnectionString());
  auto rows = connection.Execute("SELECT * FROM t");
  struct Expected {
    int32_t type;
    int32_t definedSize;
    uint8_t precision;
    uint8_t scale;
    std::string value;
  };
  const std::vector<Expected> expected = {
      {ado::adWChar, 5, 255, 255, "ab   "},
      {ado::adVarWChar, 50, 255, 255, "中文"},
      {ado::adLongVarWChar, 8190, 255, 255, "long 'text'"},
      {ado::adSmallInt, 2, 5, 255, "-3"},
      {ado::adInteger, 4, 10, 255, "42"},
      {ado::adBigInt, 8, 19, 255, "9000000000"},
      {ado::adNumeric, 19, 18, 2, "12345.67"},
      {ado::adSingle, 4, 7, 255, "2.5"},
      {ado::adDouble, 8, 15, 255, "3.25"},
      {ado::adDBDate, 6, 10, 255, "2024-02-29"},
      {ado::adDBTimeStamp, 16, 26, 6, "2024-02-29 12:34:56"},
      {ado::adInteger, 4, 10, 255, "(null)"},
  };
  ado::Fields fields = rows->GetFields();
  ASSERT_EQ(fields.Count(), static_cast<int32_t>(expected.size()));
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const ado::Field field = fields.Item(i);
    SCOPED_TRACE(field.Name());
    EXPECT_EQ(field.Type(), expected[i].type);
    EXPECT_EQ(field.DefinedSize(), expected[i].definedSize);
    EXPECT_EQ(field.Precision(), expected[i].precision);
    EXPECT_EQ(field.NumericScale(), expected[i].scale);
    EXPECT_EQ(field.Value().IsNull() ? "(null)" : field.Value().ToText(), expected[i].value);
  }
}

// A locked table must not hold a check without end.
TEST(Msdasql, AStatementOnALockedTableEndsAtTheCommandTimeout) {
  SKIP_WITHOUT_POSTGRES();
  PostgresDatabase database("CREATE TABLE t(x integer);");
  PostgresDatabase::Session holder(database);
  holder.Execute("BEGIN; LOCK TABLE t IN ACCESS EXCLUSIVE MODE;");
  ado::Connection connection;
  EXPECT_EQ(connection.CommandTimeout(), 30);
  EXPECT_EQ(connection.ConnectionTimeout(), 15);
  connection.Open(database.ConnectionString());
  connection.SetCommandTimeout(1);
  const Error error = ErrorOf([&] { connection.Execute("SELECT COUNT(*) FROM t"); });
  EXPECT_NE(error.Description().find("MSDASQL: the statement failed"), std::string::npos)
      << error.Description();
  holder.Execute("COMMIT;");
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) FROM t")->GetFields().Item(0).Value().ToInt32(), 0);
}

}  // namespace
}  // namespace zelvik::test
