#include <gtest/gtest.h>

#include "validator/SqlText.h"
#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

struct QueryCase {
  const char* name;
  std::string type;
  std::string table;
  std::string existsSql;
  std::string sampleSql;
  friend void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }
};

class TableQueryTest : public testing::TestWithParam<QueryCase> {};

TEST_P(TableQueryTest, NamesBecomeBracketedIdentifiersOrQuotedLiterals) {
  const QueryCase& c = GetParam();
  auto validator = MakeRef<ValidateDataSource>();
  validator->InitializePara("", c.type, "zh-CN", nullptr);
  ValidateDataSourcePeer peer(*validator);
  peer.BuildTableQueries(c.table);
  EXPECT_EQ(peer.TableExistsSql(), c.existsSql);
  EXPECT_EQ(peer.TableSampleSql(), c.sampleSql);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableQueryTest,
    testing::Values(
        QueryCase{"ServerTable", "0", "Orders",
                  "SELECT COUNT(*) FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[Orders]') "
                  "AND OBJECTPROPERTY(id, N'IsUserTable') = 1",
                  "SELECT TOP 1 * FROM [Orders]"},
        QueryCase{"ServerTableWithBracketAndQuote", "0", "a]b'c; DROP TABLE x--",
                  "SELECT COUNT(*) FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[a]]b''c; "
                  "DROP TABLE x--]') AND OBJECTPROPERTY(id, N'IsUserTable') = 1",
                  "SELECT TOP 1 * FROM [a]]b'c; DROP TABLE x--]"},
        QueryCase{"DesktopTable", "1", "Order Details",
                  "SELECT COUNT(*) FROM msysobjects WHERE name = 'Order Details' AND Type IN (1, "
                  "4, 5, 6)",
                  "SELECT TOP 1 * FROM [Order Details]"},
        QueryCase{"DesktopTableWithBracketAndQuote", "1", "it's]",
                  "SELECT COUNT(*) FROM msysobjects WHERE name = 'it''s]' AND Type IN (1, 4, 5, 6)",
                  "SELECT TOP 1 * FROM [it's]]]"}),
    [](const testing::TestParamInfo<QueryCase>& info) { return info.param.name; });

TEST(NullCountQuery, CharAlsoCountsEmptyTextsAndNamesAreBracketed) {
  EXPECT_EQ(NullCountSql("Orders", "shipregion", false),
            "SELECT COUNT(*) FROM [Orders] WHERE [shipregion] IS NULL");
  EXPECT_EQ(NullCountSql("Sales$", "a]b", true),
            "SELECT COUNT(*) FROM [Sales$] WHERE [a]]b] IS NULL OR [a]]b] = ''");
  EXPECT_EQ(RowCountSql("it]s$"), "SELECT COUNT(*) FROM [it]]s$]");
}

TEST(NullCountQuery, CountsOfSeveralColumnsTakeTheirCriteriaInOnePass) {
  const std::vector<NullTest> tests = {{"id", false}, {"a]b", true}};
  EXPECT_EQ(NullCountsSql("it's]", tests, "1"),
            "SELECT COUNT(IIF([id] IS NULL, 1, NULL)), COUNT(IIF([a]]b] IS NULL OR [a]]b] = '', 1, "
            "NULL)) FROM [it's]]] WHERE ([id] IS NULL) OR ([a]]b] IS NULL OR [a]]b] = '')");
  EXPECT_EQ(NullCountsSql("Orders", tests, "0"),
            "SELECT COUNT(CASE WHEN [id] IS NULL THEN 1 END), COUNT(CASE WHEN [a]]b] IS NULL OR "
            "[a]]b] = '' THEN 1 END) FROM [Orders] WHERE ([id] IS NULL) OR ([a]]b] IS NULL OR "
            "[a]]b] = '')");
}

TEST(TypeClassMap, FourteenCodesHaveAClassAndNoOtherDoes) {
  TypeClassMap map = ValidateDataSourcePeer::CreateTypeClassMap();
  const std::pair<int32_t, const char*> expected[] = {
      {129, "CHAR"}, {202, "CHAR"}, {200, "CHAR"}, {130, "CHAR"}, {203, "CHAR"},
      {201, "CHAR"}, {5, "DEC"},    {131, "DEC"},  {4, "DEC"},    {2, "INT"},
      {17, "INT"},   {3, "INT"},    {135, "DATE"}, {7, "DATE"},
  };
  for (const auto& [code, typeClass] : expected) EXPECT_EQ(map.ClassOf(code), typeClass) << code;
  for (int32_t code : {6, 11, 14, 20, 133, 0, -1, 256, 72, 205}) {
    EXPECT_EQ(map.ClassOf(code), "") << code;
  }
}

}  // namespace
}  // namespace zelvik::validator
