#include <gtest/gtest.h>

#include "platform/ado/providers/sqlserver/SqlServerKeys.h"
#include "support/ErrorOf.h"
#include "support/ScopedEnv.h"
#include "support/ScopedSetting.h"

namespace zelvik::test {
namespace {

struct KeysCase {
  const char* name;
  std::string dataSource;
  std::string server;
  std::string port;  // "" when the driver chooses
};

void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }

class SqlServerKeys : public testing::TestWithParam<KeysCase> {};

// The test server answers no instance lookup, so host\instance is tested
// as what the driver is given.
TEST_P(SqlServerKeys, DataSourceBecomesTheDriversServerAndPort) {
  const KeysCase& c = GetParam();
  const auto keys = ado::sqlserver::DriverKeys(
      ado::ConnectionString::Parse("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;"
                                   "Password=p;Initial Catalog=Sales;Data Source=" +
                                   c.dataSource),
      "FreeTDS");
  EXPECT_EQ(keys.Get("Driver"), "FreeTDS");
  EXPECT_EQ(keys.Get("Server"), c.server);
  EXPECT_EQ(keys.Find("Port").value_or(""), c.port);
  EXPECT_EQ(keys.Get("Database"), "Sales");
  EXPECT_EQ(keys.Get("UID"), "sa");
  EXPECT_EQ(keys.Get("PWD"), "p");
  EXPECT_EQ(keys.Get("TDS_Version"), "7.4");
  EXPECT_FALSE(keys.Find("Provider"));
  EXPECT_FALSE(keys.Find("Persist Security Info"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlServerKeys,
    testing::Values(KeysCase{"Host", "db1", "db1", ""},
                    KeysCase{"HostAndPort", "db1,14330", "db1", "14330"},
                    KeysCase{"HostAndInstance", "db1\\SQLEXPRESS", "db1\\SQLEXPRESS", ""},
                    KeysCase{"Address", "10.0.0.7,1433", "10.0.0.7", "1433"}),
    [](const testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

TEST(SqlServerDriverKeys, APortThatIsNoPortFailsClearly) {
  for (const char* bad : {"db1,", "db1,http", "db1,70000", "db1,14 33"}) {
    const Error error = ErrorOf([&] {
      ado::sqlserver::DriverKeys(ado::ConnectionString::Parse(std::string("Data Source=") + bad),
                                 "FreeTDS");
    });
    EXPECT_EQ(error.Number(), errc::InvalidArgument) << bad;
    EXPECT_NE(error.Description().find("no port number"), std::string::npos) << bad;
  }
}

TEST(SqlServerDriverKeys, TheDriverComesFromTheSetting) {
  {
    ScopedEnv driver("ZELVIK_SQLSERVER_ODBC_DRIVER", "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(ado::sqlserver::DriverName(), "ODBC Driver 18 for SQL Server");
  }
  {
    ScopedSetting driver(Setting::SqlServerOdbcDriver, "Another Driver");
    EXPECT_EQ(ado::sqlserver::DriverName(), "Another Driver");
  }
  ScopedEnv unset("ZELVIK_SQLSERVER_ODBC_DRIVER", std::nullopt);
  EXPECT_EQ(ado::sqlserver::DriverName(), "FreeTDS");
}

}  // namespace
}  // namespace zelvik::test
