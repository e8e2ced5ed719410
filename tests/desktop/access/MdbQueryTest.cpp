#include <gtest/gtest.h>

#include "desktop/access/MdbTestSupport.h"
#include "support/ScopedEnv.h"
#include "zelvik/Error.h"

namespace zelvik::test {
namespace {

struct CountCase {
  const char* file;
  const char* sql;
  std::vector<Variant> parameters;
  int64_t expected;
};

class MdbCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(MdbCount, MatchesTheFile) {
  const CountCase& c = GetParam();
  ZELVIK_SKIP_WITHOUT_TESTDATA(c.file);
  auto session = OpenTestdataMdb(c.file);
  EXPECT_EQ(QueryCount(*session, c.sql, c.parameters), c.expected) << c.file << ": " << c.sql;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, MdbCount,
    ::testing::Values(
        // Customers is a table, a form and a macro: every kind of object counts.
        CountCase{
            "mdb/nwind.mdb", "SELECT COUNT(*) FROM msysobjects WHERE name = 'Customers'", {}, 3},
        CountCase{
            "mdb/nwind.mdb", "SELECT COUNT(*) FROM msysobjects WHERE name = ?", {"customers"}, 3},
        CountCase{"mdb/nwind.mdb",
                  "SELECT COUNT(*) FROM msysobjects WHERE name = 'Customers' AND Type IN (1,4,5,6)",
                  {},
                  1},
        // The full Type values of the rows, not libmdb's Type & 0x7F.
        CountCase{"mdb/nwind.mdb",
                  "SELECT COUNT(*) FROM MSysObjects WHERE Name = 'Customers' AND Type = -32768",
                  {},
                  1},
        CountCase{
            "mdb/nwind.mdb", "SELECT COUNT(*) FROM msysobjects WHERE name = 'Customer'", {}, 0},
        CountCase{"mdb/nwind.mdb", "SELECT COUNT(*) FROM [umsätze]", {}, 830},
        CountCase{"mdb/empty.mdb",
                  "SELECT COUNT(*) FROM msysobjects WHERE Type = 1 AND Flags = 0",
                  {},
                  0},
        // Split so that the three question marks are not read as a trigraph.
        CountCase{"mdb/weirdObjectNames.mdb",
                  "SELECT COUNT(*) FROM msysobjects WHERE name = '19 MB 01 BEZAHLT ??"
                  "?'",
                  {},
                  1},
        CountCase{"mdb/badDb.accdb",
                  "SELECT COUNT(*) FROM msysobjects WHERE name = 'Tab>\"e@ll/a''2;*,'",
                  {},
                  1},
        CountCase{
            "mdb/badDb.accdb", "SELECT COUNT(*) FROM msysobjects WHERE name = ?", {"Πλήθος"}, 1},
        CountCase{"mdb/testV2010.accdb",
                  "SELECT COUNT(*) FROM msysobjects WHERE name = 'Table1'",
                  {},
                  1}));

INSTANTIATE_TEST_SUITE_P(
    NullAndEmpty, MdbCount,
    ::testing::Values(
        CountCase{
            "mdb/nwind.mdb", "SELECT COUNT(*) FROM [Orders] WHERE [shipregion] IS NULL", {}, 507},
        CountCase{"mdb/nwind.mdb",
                  "SELECT COUNT(*) FROM [Orders] WHERE [shipregion] IS NULL OR [shipregion] = ''",
                  {},
                  507},
        CountCase{
            "mdb/nwind.mdb", "SELECT COUNT(*) FROM [Customers] WHERE [region] IS NULL", {}, 60},
        CountCase{"mdb/nwind.mdb", "SELECT COUNT(*) FROM [Orders]", {}, 830},
        // Yes/No values are kept in the null flags and are never null.
        CountCase{"mdb/testV1997.mdb", "SELECT COUNT(*) FROM [Table1] WHERE [i] IS NULL", {}, 0},
        CountCase{"mdb/testV1997.mdb", "SELECT COUNT(*) FROM [Table1] WHERE [I] = 0", {}, 1},
        CountCase{"mdb/overflowTestV1997.mdb", "SELECT COUNT(*) FROM [Table1]", {}, 7},
        // A memo of about 5000 characters on long-value pages is not empty.
        CountCase{"mdb/longtext.accdb",
                  "SELECT COUNT(*) FROM [Table1] WHERE [longtext] IS NULL OR [longtext] = ''",
                  {},
                  0}));

TEST(MdbQuery, SampleRowKeepsTheStoredValues) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/testV2000.mdb");
  auto session = OpenTestdataMdb("mdb/testV2000.mdb");
  const ado::ResultSet result = session->Execute("SELECT TOP 1 * FROM [Table1]", {});
  ASSERT_EQ(result.rows.size(), 1u);
  const auto& row = result.rows[0];
  ASSERT_EQ(row.size(), 9u);
  EXPECT_EQ(row[0].ToText(), "abcdefg");
  EXPECT_EQ(row[1].ToText(), "hijklmnop");
  EXPECT_EQ(row[2].ToInt32(), 2);
  EXPECT_EQ(row[3].ToInt32(), 222);
  EXPECT_EQ(row[4].ToInt32(), 333333333);
  EXPECT_DOUBLE_EQ(row[5].ToDouble(), 444.555);
  EXPECT_EQ(row[6].Kind(), VariantKind::Date);
  EXPECT_DOUBLE_EQ(row[6].ToDouble(), 27293.0);  // 1974-09-21 as an OLE date
  EXPECT_EQ(row[7].Kind(), VariantKind::Currency);
  EXPECT_DOUBLE_EQ(row[7].ToDouble(), 3.5);
  EXPECT_EQ(row[8].Kind(), VariantKind::Boolean);
  EXPECT_TRUE(row[8].ToBool());
}

TEST(MdbQuery, ReplicationIdReadsAsGuidText) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/testIndexCodesV1997.mdb");
  auto session = OpenTestdataMdb("mdb/testIndexCodesV1997.mdb");
  const ado::ResultSet result =
      session->Execute("SELECT [data] FROM [Table13] WHERE [name] = ?", {"row0"});
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0][0].ToText(), "{8E39276A-BCA8-4AC4-891E-49911D8438DD}");
}

TEST(MdbQuery, DatesOutsideTheFormattableRangeKeepTheirValue) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/oldDatesV2007.accdb");
  auto session = OpenTestdataMdb("mdb/oldDatesV2007.accdb");
  const ado::ResultSet result = session->Execute("SELECT * FROM [Table1]", {});
  ASSERT_EQ(result.rows.size(), 4u);
  int dateColumn = -1;
  for (size_t i = 0; i < result.columns.size(); ++i) {
    if (result.columns[i].type == ado::adDate) dateColumn = static_cast<int>(i);
  }
  ASSERT_GE(dateColumn, 0);
  for (const auto& row : result.rows) {
    // Every one lies before 1900, that is before day 0 of the OLE calendar.
    EXPECT_LT(row[dateColumn].ToDouble(), 0) << row[dateColumn].ToDouble();
  }
}

// The texts of the one row of a Jet 3 file written in code page 936.
std::string TextOfTheGbkFile() {
  auto session = OpenTestdataMdb("mdb/charsetGBK.mdb");
  const ado::ResultSet result = session->Execute("SELECT * FROM [table1]", {});
  EXPECT_EQ(result.rows.size(), 1u);
  std::string text;
  for (const Variant& value : result.rows.at(0)) {
    if (value.Kind() == VariantKind::Text) text += value.ToText();
  }
  return text;
}

TEST(MdbQuery, Jet3TextUsesTheConfiguredCodePage) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/charsetGBK.mdb");
  ScopedEnv charset("MDB_JET3_CHARSET", "GBK");
  EXPECT_NE(TextOfTheGbkFile().find("GBK编码"), std::string::npos) << TextOfTheGbkFile();
}

TEST(MdbQuery, Jet3TextFollowsTheLocaleWithoutAConfiguredCodePage) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/charsetGBK.mdb");
  ScopedEnv charset("MDB_JET3_CHARSET", std::nullopt);
  ScopedEnv all("LC_ALL", std::nullopt);
  ScopedEnv type("LC_CTYPE", std::nullopt);
  ScopedEnv language("LANG", "zh_CN.UTF-8");
  EXPECT_NE(TextOfTheGbkFile().find("GBK编码"), std::string::npos) << TextOfTheGbkFile();
}

TEST(MdbQuery, TextOutsideTheBasicPlaneComesThroughWhole) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/testEmoticonsV2010.accdb");
  auto session = OpenTestdataMdb("mdb/testEmoticonsV2010.accdb");
  const ado::ResultSet result = session->Execute("SELECT * FROM [data]", {});
  ASSERT_EQ(result.rows.size(), 80u);
  bool fourByteCharacter = false;
  for (const auto& row : result.rows) {
    for (const Variant& value : row) {
      if (value.Kind() != VariantKind::Text) continue;
      for (unsigned char c : value.ToText()) fourByteCharacter |= (c & 0xF8) == 0xF0;
      EXPECT_EQ(value.ToText().find('?'), std::string::npos) << value.ToText();
    }
  }
  EXPECT_TRUE(fourByteCharacter);
}

TEST(MdbQuery, NamesWithBracketsSpacesAndQuotes) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/weirdObjectNames.mdb");
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/badDb.accdb");
  auto session = OpenTestdataMdb("mdb/weirdObjectNames.mdb");
  const ado::ResultSet result = session->Execute("SELECT TOP 1 * FROM [19 MB 01 BEZAHLT ???]", {});
  EXPECT_EQ(result.rows.size(), 1u);
  auto bad = OpenTestdataMdb("mdb/badDb.accdb");
  EXPECT_NO_THROW(bad->Execute("SELECT TOP 1 * FROM [Tab>\"e@ll/a'2;*,]", {}));
  EXPECT_NO_THROW(bad->Execute("SELECT COUNT(*) FROM [t t] WHERE [ID] IS NULL", {}));
}

TEST(MdbQuery, UnknownTableFailsWithItsName) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  auto session = OpenTestdataMdb("mdb/nwind.mdb");
  try {
    session->Execute("SELECT TOP 1 * FROM [No Such Table]", {});
    FAIL() << "the query ran";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errc::NoSuchTable);
    EXPECT_NE(e.Description().find("No Such Table"), std::string::npos) << e.Description();
  }
  // The session still answers after a failed query.
  EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Shippers]"), 3);
}

}  // namespace
}  // namespace zelvik::test
