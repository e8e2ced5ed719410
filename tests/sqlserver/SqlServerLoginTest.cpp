#include <gtest/gtest.h>

#include <string>

#include "platform/ado/Connection.h"
#include "support/ErrorOf.h"
#include "support/SqlServerDatabase.h"

namespace zelvik::test {
namespace {

struct LoginCase {
  const char* name;
  SqlServerLogin login;
};

void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name; }

class SqlServerLoginTest : public testing::TestWithParam<LoginCase> {};

// Every value reaches the driver whole, whatever characters it holds: a
// brace, "=" or a blank at its end cannot cut it or add a key.
TEST_P(SqlServerLoginTest, LogsInWithTheValuesAsGiven) {
  if (const std::string why = SqlServerProgramUnavailable(); !why.empty()) GTEST_SKIP() << why;
  SqlServerDatabase server("CREATE TABLE Probe (Id int);\nINSERT INTO Probe VALUES (7);\n",
                           GetParam().login);
  ado::Connection connection;
  connection.Open(server.Target().ConnectionString());
  EXPECT_EQ(connection.Execute("SELECT Id FROM Probe")->GetFields().Item(0).Value().ToInt32(), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlServerLoginTest,
    testing::Values(LoginCase{"ClosingBrace", {"Sales", "zelvik", "p}x"}},
                    LoginCase{"BracedWord", {"Sales", "zelvik", "p{w}x"}},
                    LoginCase{"EndsInABrace", {"Sales", "zelvik", "pw}"}},
                    LoginCase{"StartsWithABrace", {"Sales", "zelvik", "{pw"}},
                    LoginCase{"BlanksAround", {"Sales", "zelvik", " pw "}},
                    LoginCase{"EqualsSign", {"Sales", "zelvik", "a=b"}},
                    LoginCase{"CjkAndBlanksInEveryName", {"销售 DB", "用户 a", "密码 é}"}}),
    [](const testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

// FreeTDS ends a braced value at the first "};", so such a value cannot be
// given to it at all; it fails before any connection, without showing it.
TEST(SqlServerLogin, AValueTheDriverCannotReadFailsClearly) {
  ado::Connection connection;
  const Error error = ErrorOf([&] {
    connection.Open(
        "Provider=SQLOLEDB.1;User ID=sa;Password={se}};cret};Initial Catalog=Sales;Data "
        "Source=127.0.0.1,1");
  });
  EXPECT_EQ(error.Number(), errc::InvalidArgument);
  EXPECT_NE(error.Description().find("the value of PWD holds \"};\""), std::string::npos)
      << error.Description();
  EXPECT_EQ(error.Description().find("cret"), std::string::npos) << error.Description();
  EXPECT_FALSE(connection.IsOpen());
}

}  // namespace
}  // namespace zelvik::test
