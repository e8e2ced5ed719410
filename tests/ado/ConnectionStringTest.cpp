#include "platform/ado/ConnectionString.h"

#include <gtest/gtest.h>

#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

struct ParseCase {
  const char* text;
  const char* key;
  const char* value;  // nullptr: the key is absent
};

class ConnectionStringParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ConnectionStringParse, FindsTheValue) {
  const ParseCase& c = GetParam();
  auto found = ConnectionString::Parse(c.text).Find(c.key);
  if (c.value == nullptr) {
    EXPECT_FALSE(found.has_value()) << *found;
  } else {
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionStringParse,
    ::testing::Values(
        ParseCase{"Provider=SQLite;Data Source=/tmp/a b.db", "data source", "/tmp/a b.db"},
        ParseCase{"provider=SQLite", "PROVIDER", "SQLite"},
        ParseCase{"  Data Source  = x ;", "Data Source", " x "},  // blanks of values are kept
        ParseCase{"Extended Properties=\"Excel 8.0;HDR=Yes\";Mode=Read", "Extended Properties",
                  "Excel 8.0;HDR=Yes"},
        ParseCase{"Extended Properties=\"Excel 8.0;HDR=Yes\";Mode=Read", "HDR", nullptr},
        ParseCase{"Extended Properties=\"Excel 8.0;HDR=Yes\";Mode=Read", "Mode", "Read"},
        ParseCase{"PWD={a;b}}c};UID=u", "pwd", "a;b}c"},
        ParseCase{"PWD={a;b}}c};UID=u", "uid", "u"},
        ParseCase{"Password='it''s';X=1", "Password", "it's"}, ParseCase{"A=1;;;B=2;", "B", "2"},
        ParseCase{"A=1;A=2", "A", "2"},
        ParseCase{"Data Source=C:\\x=y.mdb", "Data Source", "C:\\x=y.mdb"},
        ParseCase{"Extended Properties=Excel 8.0;", "Extended Properties", "Excel 8.0"},
        ParseCase{"A=", "A", ""}, ParseCase{"", "A", nullptr}));

TEST(ConnectionString, MalformedTextFailsWithoutEchoingValues) {
  for (const char* text : {"Provider=SQLite;garbage", "Password={secret;Provider=x"}) {
    try {
      ConnectionString::Parse(text);
      ADD_FAILURE() << text;
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errc::InvalidArgument);
      EXPECT_EQ(e.Description().find("secret"), std::string::npos) << e.Description();
    }
  }
}

TEST(ConnectionString, WithoutPasswordDropsEverySecret) {
  ConnectionString parsed = ConnectionString::Parse(
      "Provider=SQLOLEDB.1;User ID=sa;Password=p1;pwd=p2;Jet OLEDB:Database Password=p3;"
      "Data Source=db1");
  EXPECT_EQ(parsed.WithoutPassword(), "Provider=SQLOLEDB.1;User ID=sa;Data Source=db1");
}

TEST(ConnectionString, SetReplacesWithoutRegardToCase) {
  ConnectionString parsed = ConnectionString::Parse("user id=a");
  parsed.Set("User ID", "b");
  parsed.Set("Password", "c");
  EXPECT_EQ(parsed.Pairs().size(), 2u);
  EXPECT_EQ(parsed.Get("USER ID"), "b");
  EXPECT_EQ(parsed.Get("missing", "fallback"), "fallback");
}

}  // namespace
}  // namespace zelvik::ado
