#include <gtest/gtest.h>

#include "zelvik/Error.h"
#include "zelvik/SourceDescription.h"

namespace zelvik {
namespace {

TEST(SourceDescriptionTest, PiecesAreReadByPositionAsTheChecksReadThem) {
  const SourceDescription server("S;Server=h,1433;Database=Sales;User=etl;Password=a=b", "0");
  EXPECT_EQ(server.Server(), "h,1433");
  EXPECT_EQ(server.Database(), "Sales");
  EXPECT_EQ(server.User(), "etl");
  EXPECT_EQ(server.Password(), "a");  // up to the next "=", as the checks read it
  EXPECT_EQ(SourceDescription("S;Data Source=/d/a.mdb", "1").File(), "/d/a.mdb");
  for (const char* unreadable : {"", "S", "S;no value"}) {
    try {
      SourceDescription(unreadable, "1").File();
      ADD_FAILURE() << unreadable;
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), errc::SubscriptOutOfRange) << unreadable;
    }
  }
}

TEST(SourceDescriptionTest, EverySpellingOfASecretIsMaskedWholeAndNothingElse) {
  struct Case {
    std::string text;
    int16_t type;
    std::string masked;
    std::vector<std::string> secrets;
  };
  const Case cases[] = {
      // Type 0's piece 4 whatever its label, or none.
      {"S;srv=h;db=d;user=sa;pw=k1", 0, "S;srv=h;db=d;user=sa;pw=***", {"k1"}},
      {"S;srv=h;db=d;user=sa;k1", 0, "S;srv=h;db=d;user=sa;***", {"k1"}},
      {"S;srv=h;db=d;user=sa", 0, "S;srv=h;db=d;user=sa", {}},
      // The same piece of another type is no secret by its position.
      {"S;Data Source=/a;x=1;y=2;z=keep", 1, "S;Data Source=/a;x=1;y=2;z=keep", {}},
      {"S;Data Source=/a.mdb;Jet OLEDB:Database Password=k1",
       1,
       "S;Data Source=/a.mdb;Jet OLEDB:Database Password=***",
       {"k1"}},
      {"S;Data Source=/a.xls; jet oledb:new database PASSWORD =k1",
       2,
       "S;Data Source=/a.xls; jet oledb:new database PASSWORD =***",
       {"k1"}},
      {"S;Data Source=/a.mdb;PWD=k1;Mode=1", 1, "S;Data Source=/a.mdb;PWD=***;Mode=1", {"k1"}},
      // A ";" in an unbraced value: the pieces without "=" after it are its rest.
      {"S;Data Source=/a.mdb;Database Password=k1;k'2}",
       1,
       "S;Data Source=/a.mdb;Database Password=***",
       {"k1", "k1;k'2}"}},
      // Braced or quoted, to the closing mark (doubled, it stands for itself).
      {"S;srv=h;db=d;user=u;Password={k1;k}}=2};Extra=1",
       0,
       "S;srv=h;db=d;user=u;Password=***;Extra=1",
       {"{k1", "{k1;k}}=2}"}},
      {"S;Data Source=/a;Pwd= 'k1;k''=2';Mode=1",
       1,
       "S;Data Source=/a;Pwd=***;Mode=1",
       {" 'k1", " 'k1;k''=2'"}},
      {"S;Data Source=/a;Pwd={k1;never closed;Mode=1",
       1,
       "S;Data Source=/a;Pwd=***",
       {"{k1", "{k1;never closed;Mode=1"}},
  };
  for (const Case& c : cases) {
    const SourceDescription description(c.text, c.type);
    EXPECT_EQ(description.Masked(), c.masked) << c.text;
    EXPECT_EQ(description.Secrets(), c.secrets) << c.text;
  }
}

TEST(SourceDescriptionTest, ConnectionStringsShowTheirSecretsAsStars) {
  EXPECT_EQ(MaskedConnectionString("Provider=MSDASQL;UID=u;PWD={a;b=c};Server=h"),
            "Provider=MSDASQL;UID=u;PWD=***;Server=h");
  EXPECT_EQ(MaskedConnectionString("Provider=SQLite;Data Source=/r.db; database password = x"),
            "Provider=SQLite;Data Source=/r.db;database password=***");
  EXPECT_EQ(MaskedConnectionString("Pwd={never closed"),
            "(a connection string that cannot be read)");
}

}  // namespace
}  // namespace zelvik
