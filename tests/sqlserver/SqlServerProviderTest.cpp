#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ado/Connection.h"
#include "support/ErrorOf.h"
#include "support/SilentPeer.h"
#include "support/SqlServerTestServer.h"

namespace zelvik::test {
namespace {

#define SKIP_WITHOUT_SQL_SERVER()                                     \
  if (const std::string why = SqlServerUnavailable(); !why.empty()) { \
    GTEST_SKIP() << why;                                              \
  }

struct FieldCase {
  const char* column;
  int32_t type;
  int32_t definedSize;
  uint8_t precision;
  uint8_t scale;
};

// What the server's own OLE DB provider reports for each SQL Server type.
const std::vector<FieldCase> kAllTypes = {
    {"c_char", ado::adChar, 10, 255, 255},
    {"c_varchar", ado::adVarChar, 50, 255, 255},
    {"c_varcharmax", ado::adLongVarChar, 2147483647, 255, 255},
    {"c_nchar", ado::adWChar, 10, 255, 255},
    {"c_nvarchar", ado::adVarWChar, 50, 255, 255},
    {"c_nvarcharmax", ado::adLongVarWChar, 1073741823, 255, 255},
    {"c_text", ado::adLongVarChar, 2147483647, 255, 255},
    {"c_ntext", ado::adLongVarWChar, 1073741823, 255, 255},
    {"c_decimal", ado::adNumeric, 19, 18, 2},
    {"c_numeric", ado::adNumeric, 19, 10, 4},
    {"c_money", ado::adCurrency, 8, 19, 255},
    {"c_smallmoney", ado::adCurrency, 8, 19, 255},
    {"c_int", ado::adInteger, 4, 10, 255},
    {"c_smallint", ado::adSmallInt, 2, 5, 255},
    {"c_tinyint", ado::adUnsignedTinyInt, 1, 3, 255},
    {"c_bigint", ado::adBigInt, 8, 19, 255},
    {"c_bit", ado::adBoolean, 2, 255, 255},
    {"c_float", ado::adDouble, 8, 15, 255},
    {"c_real", ado::adSingle, 4, 7, 255},
    {"c_datetime", ado::adDBTimeStamp, 16, 23, 3},
    {"c_smalldatetime", ado::adDBTimeStamp, 16, 16, 0},
    {"c_date", ado::adVarWChar, 10, 255, 255},
    {"c_time", ado::adVarWChar, 16, 255, 255},
    {"c_datetime2", ado::adVarWChar, 27, 255, 255},
    {"c_datetimeoffset", ado::adVarWChar, 34, 255, 255},
    {"c_guid", ado::adGUID, 16, 255, 255},
    {"c_binary", ado::adBinary, 8, 255, 255},
    {"c_varbinary", ado::adVarBinary, 16, 255, 255},
    {"c_varbinarymax", ado::adLongVarBinary, 2147483647, 255, 255},
    {"c_image", ado::adLongVarBinary, 2147483647, 255, 255},
};

TEST(SqlServerProvider, EveryColumnTypeReportsItsFieldAsTheServersProviderDoes) {
  SKIP_WITHOUT_SQL_SERVER();
  ado::Connection connection;
  connection.Open(TestSqlServer().ConnectionString());
  auto sample = connection.Execute("SELECT TOP 1 * FROM [AllTypes]");
  ado::Fields fields = sample->GetFields();
  ASSERT_EQ(fields.Count(), static_cast<int32_t>(kAllTypes.size()));
  for (int32_t i = 0; i < fields.Count(); ++i) {
    const FieldCase& c = kAllTypes[i];
    const ado::Field field = fields.Item(i);
    SCOPED_TRACE(c.column);
    EXPECT_EQ(field.Name(), c.column);
    EXPECT_EQ(field.Type(), c.type);
    EXPECT_EQ(field.DefinedSize(), c.definedSize);
    EXPECT_EQ(field.Precision(), c.precision);
    EXPECT_EQ(field.NumericScale(), c.scale);
  }
  // Values as the data access layer hands them out; a date comes as its text.
  EXPECT_EQ(fields.Item("c_char").Value().ToText(), "abc       ");
  EXPECT_EQ(fields.Item("c_nvarchar").Value().ToText(), "中文");
  EXPECT_DOUBLE_EQ(fields.Item("c_decimal").Value().ToDouble(), 12345.67);
  EXPECT_EQ(fields.Item("c_int").Value().ToInt32(), 123456);
  EXPECT_TRUE(fields.Item("c_bit").Value().ToBool());
  EXPECT_EQ(fields.Item("c_date").Value().ToText(), "2024-02-29");
  EXPECT_EQ(fields.Item("c_datetime").Value().Kind(), VariantKind::Date);
  EXPECT_TRUE(fields.Item("c_text").Value().IsNull());
}

TEST(SqlServerProvider, CountsAndTextsWithBoundParameters) {
  SKIP_WITHOUT_SQL_SERVER();
  ado::Connection connection;
  connection.Open(TestSqlServer().ConnectionString());
  EXPECT_EQ(connection
                .Execute("SELECT COUNT(*) FROM dbo.sysobjects WHERE id = object_id(?) AND "
                         "OBJECTPROPERTY(id, N'IsUserTable') = 1",
                         {Variant("[dbo].[客户]")})
                ->GetFields()
                .Item(0)
                .Value()
                .ToInt32(),
            1);
  EXPECT_EQ(connection.Execute("SELECT [姓名] FROM [客户]")->GetFields().Item(0).Value().ToText(),
            "张三");
  const Error error = ErrorOf([&] { connection.Execute("SELECT x FROM NoSuchTable"); });
  EXPECT_NE(error.Description().find("SQLOLEDB: the statement failed: "), std::string::npos)
      << error.Description();
  EXPECT_NE(error.Description().find("NoSuchTable"), std::string::npos) << error.Description();
}

struct OpenFailure {
  const char* name;
  std::string expected;  // a part of the description
};

void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.name; }

class SqlServerOpenFailure : public testing::TestWithParam<OpenFailure> {};

// Each fails quickly: a silent server at the login time-out, the others at
// once; none shows the password.
TEST_P(SqlServerOpenFailure, FailsClearlyWithoutThePassword) {
  const OpenFailure& c = GetParam();
  SqlServerTarget target = TestSqlServer();
  const std::string name = c.name;
  SilentPeer silent;
  if (name == "NothingListens" || name == "SilentServer") {
    target.port = std::to_string(name == "SilentServer" ? silent.Port() : UnusedPort());
    target.database = "Sales";
    target.password = "Pw-9xK-never-shown";
  } else {
    SKIP_WITHOUT_SQL_SERVER();
    if (name == "RefusedLogin") target.password = "Pw-9xK-never-shown";
    if (name == "UnknownDatabase") target.database = "NoSuchDatabase";
  }
  ado::Connection connection;
  connection.SetConnectionTimeout(2);
  const Error error = ErrorOf([&] { connection.Open(target.ConnectionString()); });
  const std::string& text = error.Description();
  EXPECT_NE(text.find("SQLOLEDB: the connection to "), std::string::npos) << text;
  EXPECT_NE(text.find("Server=" + target.host + ";Port=" + target.port), std::string::npos) << text;
  EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  EXPECT_EQ(text.find(target.password), std::string::npos) << text;
  EXPECT_FALSE(connection.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlServerOpenFailure,
                         testing::Values(OpenFailure{"NothingListens", "cannot be opened"},
                                         OpenFailure{"SilentServer", "cannot be opened"},
                                         OpenFailure{"RefusedLogin", "Login failed"},
                                         OpenFailure{"UnknownDatabase", "NoSuchDatabase"}),
                         [](const testing::TestParamInfo<OpenFailure>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace zelvik::test
