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

TEST(ConnectionString, ASecretIsAPwdOrPasswordKeyInAnySpellingAndShowsAsStars) {
  for (const char* key : {"Password", "PWD", " pwd ", "Jet OLEDB:Database Password",
                          "jet oledb:new database password", "Database Password ", "PASSWORD"}) {
    EXPECT_TRUE(IsSecretKey(key)) << key;
  }
  for (const char* key : {"Pwd2", "Password Hint", "User ID", "", "word", "PasswordFile"}) {
    EXPECT_FALSE(IsSecretKey(key)) << key;
  }
  const ConnectionString parsed = ConnectionString::Parse(
      "Provider=SQLOLEDB.1;User ID=sa; PWD = {p;1}}};Jet OLEDB:Database Password='p''2';"
      "Data Source={db;1}");
  EXPECT_EQ(parsed.MaskedText(),
            "Provider=SQLOLEDB.1;User ID=sa;PWD=***;Jet OLEDB:Database Password=***;"
            "Data Source=db;1");
  EXPECT_EQ(parsed.Secrets(), (std::vector<std::string>{"p;1}", "p'2"}));
}

TEST(ConnectionString, MaskedHidesEveryOccurrenceOfEverySecretInAFreeText) {
  struct Case {
    std::string text;
    std::vector<std::string> secrets;
    std::string masked;
  };
  const Case cases[] = {
      {"login 'ab' failed for ab", {"ab"}, "login '***' failed for ***"},
      // The longer secret goes whole, not as a mark beside its rest.
      {"x abc y", {"b", "abc"}, "x *** y"},
      // A secret that the mark itself holds ends.
      {"a*b**", {"*"}, "a***b******"},
      {"nothing here", {"", "zz"}, "nothing here"},
  };
  for (const Case& c : cases) EXPECT_EQ(Masked(c.text, c.secrets), c.masked) << c.text;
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
