#include <gtest/gtest.h>

#include "support/SilentPeer.h"
#include "support/SqlServerTestServer.h"
#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

#define SKIP_WITHOUT_SQL_SERVER()                                           \
  if (const std::string why = test::SqlServerUnavailable(); !why.empty()) { \
    GTEST_SKIP() << why;                                                    \
  }

std::string C(const std::string& table, const std::string& column, const std::string& ending) {
  return "C||" + table + "|" + column + "|<S00099>" + table + "<00015>" + column + ending;
}
std::string MissingTable(const std::string& table) {
  return "T||" + table + "||<00010>" + table + "<00011>";
}

struct SourceCase {
  const char* name;
  std::string facts;
  bool verdict;
  std::vector<std::string> records;
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class SqlServerChecks : public testing::TestWithParam<SourceCase> {};

// Type "0" end to end: the catalogue and null-count queries go to the
// server as T-SQL, through the SQL Server provider and its field metadata.
TEST_P(SqlServerChecks, ReportsTablesAndColumnsAsTheServerHasThem) {
  SKIP_WITHOUT_SQL_SERVER();
  const SourceCase& c = GetParam();
  test::ValidatorHarness harness;
  harness.WriteConfig(Config(c.facts));
  test::Validation result = harness.Run(test::TestSqlServer().SourceConn(), "0");
  EXPECT_EQ(result.records, c.records);
  EXPECT_EQ(result.verdict, c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlServerChecks,
    testing::Values(
        SourceCase{
            "EveryClassMatches",
            Fact("Customers",
                 FieldXml("CustomerID", "INT", "0", "") + FieldXml("Name", "CHAR", "0", "50") +
                     FieldXml("City", "CHAR", "1", "30") + FieldXml("Balance", "DEC", "1", "18,2") +
                     FieldXml("Joined", "DATE", "1", "")) +
                Fact("AllTypes", FieldXml("c_varcharmax", "CHAR", "1", "32767") +
                                     FieldXml("c_money", "DEC", "1", "19,255") +
                                     FieldXml("c_date", "DATE", "1", "") +
                                     FieldXml("c_tinyint", "INT", "1", "")),
            false,
            {C("AllTypes", "c_varcharmax", "<00016>"), C("AllTypes", "c_money", "<00019>"),
             C("AllTypes", "c_date", "<00022>")}},
        SourceCase{
            "OtherSchemasAndViewsAreMissing",
            Fact("Orders", "") + Fact("CustomerNames", "") + Fact("NoSuchTable", "") +
                Fact("Customers", ""),
            false,
            {MissingTable("Orders"), MissingTable("CustomerNames"), MissingTable("NoSuchTable")}},
        SourceCase{"NamesWithBracketsApostrophesBlanksAndCjk",
                   Fact("odd]name", FieldXml("Qty]x", "INT", "0", "")) +
                       Fact("it's", FieldXml("it's col", "CHAR", "0", "10")) +
                       Fact("Order Lines", FieldXml("Qty", "INT", "0", "")) +
                       Fact("客户", FieldXml("姓名", "CHAR", "0", "20")),
                   true,
                   {}},
        SourceCase{"AColumnInAnotherLetterCaseIsFound",
                   Fact("CUSTOMERS", FieldXml("NAME", "CHAR", "0", "51") +
                                         FieldXml("customerid", "INT", "0", "")),
                   false,
                   {C("CUSTOMERS", "NAME", "<00016>")}},
        SourceCase{
            "ForbiddenNullsAndEmptyTexts",
            Fact("Customers",
                 FieldXml("Region", "CHAR", "0", "20") + FieldXml("City", "CHAR", "0", "30") +
                     FieldXml("Balance", "DEC", "0", "18,2") + FieldXml("Name", "CHAR", "0", "50")),
            false,
            {C("Customers", "Region", "<00042>"), C("Customers", "City", "<00042>"),
             C("Customers", "Balance", "<00042>")}}),
    [](const testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

struct UnreachableCase {
  const char* name;
};

class SqlServerUnreachable : public testing::TestWithParam<UnreachableCase> {};

// Each ends in the one connection record, naming server and database and
// never the password; a server that accepts and never answers ends at the
// login time-out, not minutes later.
TEST_P(SqlServerUnreachable, EndsInTheConnectionRecordWithoutThePassword) {
  const std::string name = GetParam().name;
  test::SqlServerTarget target = test::TestSqlServer();
  test::SilentPeer silent;
  const std::string secret = "Pw-3vQ-never-shown";
  if (name == "NothingListens" || name == "SilentServer") {
    target.port = std::to_string(name == "SilentServer" ? silent.Port() : test::UnusedPort());
    target.database = "Sales";
    target.user = "sa";
    target.password = secret;
  } else {
    SKIP_WITHOUT_SQL_SERVER();
    if (name == "RefusedLogin") target.password = secret;
    if (name == "UnknownDatabase") target.database = "NoSuchDatabase";
  }
  test::ValidatorHarness harness;
  harness.WriteConfig(Config(Fact("Customers", "")));
  test::Validation result = harness.Run(target.SourceConn(), "0");
  const std::string server = target.host + "," + target.port;
  EXPECT_EQ(result.records, std::vector<std::string>{"S|conn|||<00006>" + server + "<00007>" +
                                                     target.database + "！"});
  EXPECT_FALSE(result.verdict);
  for (const std::string& record : result.records) {
    EXPECT_EQ(record.find(target.password), std::string::npos) << record;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlServerUnreachable,
    testing::Values(UnreachableCase{"NothingListens"}, UnreachableCase{"SilentServer"},
                    UnreachableCase{"RefusedLogin"}, UnreachableCase{"UnknownDatabase"}),
    [](const testing::TestParamInfo<UnreachableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvik::validator
