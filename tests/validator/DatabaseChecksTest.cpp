#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/ado/Provider.h"
#include "platform/ado/providers/desktop/JetOleDbProvider.h"
#include "support/Testdata.h"
#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

// One SQLite desktop database for every case; its declared types give the
// field metadata: VARCHAR(n) 202/n, CHAR(n) 130/n, DECIMAL(p,s) 131 p/s,
// REAL 5 15/255, MONEY 6, BIGINT 20, BOOLEAN 11, DATE 7, TEXT 203.
const char* const kShop = R"sql(
CREATE TABLE Customers (
  Id INTEGER, Name VARCHAR(40), Code CHAR(5), Amount DECIMAL(18,2), Ratio REAL, Born DATE,
  Total MONEY, Big BIGINT, Flag BOOLEAN, Note TEXT, Region VARCHAR(20), Small SMALLINT,
  Tiny TINYINT);
INSERT INTO Customers VALUES (1, 'Ann', 'A1', 10.5, 0.5, '2020-01-01', 1, 1, 1, NULL, 'North', 1, 1);
INSERT INTO Customers VALUES (2, 'Bob', '', NULL, '', NULL, NULL, NULL, NULL, 'n', 'South', 2, 2);
CREATE TABLE "Order Lines" (Qty INTEGER);
CREATE TABLE "odd]name" (Qty INTEGER);
CREATE TABLE "it's" (Qty INTEGER);
CREATE TABLE Цены (Цена INTEGER);
INSERT INTO Цены VALUES (1);
CREATE VIEW Names AS SELECT Name FROM Customers;
-- The sample reads only the first row; counting nulls reaches the second,
-- where the filter overflows, so the null-count query itself fails.
CREATE VIEW Fragile AS SELECT Name FROM Customers
  WHERE CASE WHEN Id > 1 THEN abs(Id - Id - 9223372036854775807 - 1) ELSE 1 END;
)sql";

struct TableCase {
  const char* name;
  std::string facts;
  bool verdict;
  std::vector<std::string> records;
  friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

class DatabaseChecksTest : public testing::TestWithParam<TableCase> {};

TEST_P(DatabaseChecksTest, ReportsEveryProblemOfTablesAndColumns) {
  const TableCase& c = GetParam();
  test::ValidatorHarness harness;
  test::CreateSqliteFile(harness.Dir() / "shop.db", kShop);
  harness.WriteConfig(Config(c.facts));
  std::string path = (harness.Dir() / "shop.db").string();
  test::Validation result = harness.Run("S;Data Source=" + path, "1");
  std::vector<std::string> expected;
  for (std::string record : c.records) {
    for (size_t at = record.find("{file}"); at != std::string::npos; at = record.find("{file}")) {
      record.replace(at, 6, path);
    }
    expected.push_back(record);
  }
  EXPECT_EQ(result.records, expected);
  EXPECT_EQ(result.verdict, c.verdict);
}

std::string C(const std::string& table, const std::string& column, const std::string& ending) {
  return "C||" + table + "|" + column + "|<S00099>" + table + "<00015>" + column + ending;
}
std::string Missing(const std::string& table, const std::string& column) {
  return "C||" + table + "|" + column + "|<S00099>" + table + "<00025>" + column + "！";
}
std::string MissingTable(const std::string& table) {
  return "T||" + table + "||<00010>" + table + "<00011>";
}
const std::string kFailed = "S|conn|||<00012><00013>";
const std::string kDriverFailed = "S|conn|||<00008>{file}<00009>";

std::string Customers(const std::string& columns) { return Fact("Customers", columns); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseChecksTest,
    testing::Values(
        TableCase{
            "EveryClassMatches",
            Customers(FieldXml("Id", "INT", "0", "") + FieldXml("Name", "CHAR", "0", "40") +
                      FieldXml("Code", "CHAR", "1", "5") + FieldXml("Amount", "DEC", "1", "18,2") +
                      FieldXml("Ratio", "DEC", "0", "15,255") + FieldXml("Born", "DATE", "1", "") +
                      FieldXml("Small", "INT", "0", "") + FieldXml("Tiny", "INT", "0", "")),
            true,
            {}},
        TableCase{
            "NamesMatchInAnyCaseAndRecordsCarryTheConfiguredName",
            Fact("CUSTOMERS", FieldXml("NAME", "char", "0", "41") + FieldXml("id", "Int", "0", "")),
            false,
            {C("CUSTOMERS", "NAME", "<00016>")}},
        TableCase{"ColumnNamesMatchInAnyCaseOfAnyScript",
                  Fact("Цены", FieldXml("ЦЕНА", "INT", "0", "")),
                  true,
                  {}},
        TableCase{
            "BlanksAroundAColumnNameAreNotTrimmed",
            Customers(FieldXml(" Name", "CHAR", "0", "40") + FieldXml("Name ", "CHAR", "0", "40")),
            false,
            {Missing("Customers", " Name"), Missing("Customers", "Name ")}},
        TableCase{"CharSizeAndClass",
                  Customers(FieldXml("Name", "CHAR", "0", "39") + FieldXml("Id", "CHAR", "1", "4") +
                            FieldXml("Code", "CHAR", "1", " 5 ")),
                  false,
                  {C("Customers", "Name", "<00016>"), C("Customers", "Id", "<00016>")}},
        TableCase{"CharLengthRoundsHalfToEven",
                  Customers(FieldXml("Name", "CHAR", "1", "40.5") +
                            FieldXml("Name", "CHAR", "1", "39.5") +
                            FieldXml("Name", "CHAR", "1", "41.5")),
                  false,
                  {C("Customers", "Name", "<00016>")}},
        TableCase{"DecPrecisionThenScaleOrder",
                  Customers(FieldXml("Amount", "DEC", "1", "18,2") +
                            FieldXml("Amount", "DEC", "1", "2,18") +
                            FieldXml("Amount", "DEC", "1", "18,2,7")),
                  false,
                  {C("Customers", "Amount", "<00019>")}},
        TableCase{
            "TypesWithoutAClassNeverMatch",
            Customers(FieldXml("Total", "DEC", "1", "19,255") + FieldXml("Big", "INT", "1", "") +
                      FieldXml("Flag", "INT", "1", "") + FieldXml("Flag", "DATE", "1", "")),
            false,
            {C("Customers", "Total", "<00019>"), C("Customers", "Big", "<00022>"),
             C("Customers", "Flag", "<00022>"), C("Customers", "Flag", "<00022>")}},
        TableCase{
            "ForbiddenNullsAndEmptyTexts",
            Customers(FieldXml("Code", "CHAR", "0", "5") + FieldXml("Amount", "DEC", "0", "18,2") +
                      FieldXml("Ratio", "DEC", "0", "15,255") + FieldXml("Born", "DATE", "0", "") +
                      FieldXml("Region", "CHAR", "0", "20") +
                      FieldXml("Amount", "DEC", "no", "18,2")),
            false,
            {C("Customers", "Code", "<00042>"), C("Customers", "Amount", "<00042>"),
             C("Customers", "Born", "<00042>")}},
        TableCase{"MismatchSkipsTheNullCheck",
                  Customers(FieldXml("Code", "CHAR", "0", "6")),
                  false,
                  {C("Customers", "Code", "<00016>")}},
        TableCase{"UnknownClassIsAFileProblemAndTheNextColumnIsChecked",
                  Customers(FieldXml("Name", "TEXT", "0", "40") + FieldXml("Id", "", "0", "") +
                            FieldXml("Nope", "INT", "0", "")),
                  false,
                  {"S|file|||<00023>", "S|file|||<00023>", Missing("Customers", "Nope")}},
        TableCase{"MissingTableThenAFullCheckOfTheNext",
                  Fact("Ghost", FieldXml("Id", "INT", "0", "")) +
                      Customers(FieldXml("Nope", "INT", "0", "")),
                  false,
                  {MissingTable("Ghost"), Missing("Customers", "Nope")}},
        TableCase{"NamesWithBlankBracketAndQuote",
                  Fact("Order Lines", FieldXml("Qty", "INT", "0", "")) +
                      Fact("odd]name", FieldXml("Qty", "DATE", "0", "")) +
                      Fact("it's", FieldXml("Qty", "INT", "0", "")) +
                      Fact("it''s", FieldXml("Qty", "INT", "0", "")),
                  false,
                  {C("odd]name", "Qty", "<00022>"), MissingTable("it''s")}},
        TableCase{
            "AViewCountsAsATable", Fact("names", FieldXml("name", "CHAR", "0", "40")), true, {}},
        TableCase{"NonNumericLengthEndsTheChecks",
                  Customers(FieldXml("Nope", "INT", "0", "")) +
                      Customers(FieldXml("Name", "CHAR", "0", "abc")) + Fact("Ghost", ""),
                  false,
                  {Missing("Customers", "Nope"), kFailed}},
        TableCase{
            "EmptyCharLengthFails", Customers(FieldXml("Name", "CHAR", "0", "")), false, {kFailed}},
        TableCase{"CharLengthOutOfRangeFails",
                  Customers(FieldXml("Note", "CHAR", "1", "536870910")),
                  false,
                  {kFailed}},
        TableCase{"DecWithoutScaleFails",
                  Customers(FieldXml("Amount", "DEC", "1", "18")),
                  false,
                  {kFailed}},
        TableCase{"FailingNullCountQuery",
                  Fact("Fragile", FieldXml("Name", "CHAR", "0", "40")),
                  false,
                  {kFailed}},
        TableCase{"FactWithoutTableNameAlsoFailsTheDriver",
                  Customers(FieldXml("Nope", "INT", "0", "")) + "<fact/>",
                  false,
                  {Missing("Customers", "Nope"), kFailed, kDriverFailed}}),
    [](const testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// On a source whose names are case-sensitive a column with capitals would
// be missed by its lower-cased key: the count names it as the source does.
TEST(DatabaseNullCheckTest, NamesTheColumnAsTheSourceSpellsIt) {
  test::ValidatorHarness harness;
  const std::string path = test::CreateSqliteFile(harness.Dir() / "shop.db", kShop).string();
  harness.WriteConfig(Config(Customers(FieldXml("REGION", "CHAR", "0", "20"))));
  auto validator = MakeRef<ValidateDataSource>();
  auto document = MakeRef<xml::Document>();
  document->LoadXml("<root></root>");
  validator->InitializePara("S;Data Source=" + path, "1", "", document);
  EXPECT_TRUE(validator->JudgeDataSourceAndTable()) << document->Xml();
  EXPECT_EQ(ValidateDataSourcePeer(*validator).NullCheckSql(),
            "SELECT COUNT(*) FROM [Customers] WHERE [Region] IS NULL OR [Region] = ''");
}

// The Access sample: Customers is a table, a form and a macro; Orders and
// Customers hold nulls in ShipRegion and Region.
class NorthwindTest : public testing::TestWithParam<TableCase> {};

TEST_P(NorthwindTest, ChecksTheAccessFile) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  const TableCase& c = GetParam();
  test::ValidatorHarness harness;
  harness.WriteConfig(Config(c.facts));
  test::Validation result =
      harness.Run("S;Data Source=" + test::Testdata("mdb/nwind.mdb").string(), "1");
  EXPECT_EQ(result.records, c.records);
  EXPECT_EQ(result.verdict, c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NorthwindTest,
    testing::Values(
        TableCase{"TableNamedLikeAFormAndAMacroIsFound",
                  Customers(FieldXml("CustomerID", "CHAR", "0", "5") +
                            FieldXml("companyname", "CHAR", "0", "40")),
                  true,
                  {}},
        TableCase{"OrdersMetadataAndNulls",
                  Fact("Orders", FieldXml("OrderID", "INT", "0", "") +
                                     FieldXml("OrderDate", "DATE", "1", "") +
                                     FieldXml("Freight", "DEC", "1", "19,4") +
                                     FieldXml("ShipRegion", "CHAR", "0", "15") +
                                     FieldXml("ShipCity", "CHAR", "0", "15")) +
                      Customers(FieldXml("Region", "CHAR", "0", "15")) + Fact("Suppliers2", ""),
                  false,
                  {C("Orders", "Freight", "<00019>"), C("Orders", "ShipRegion", "<00042>"),
                   C("Customers", "Region", "<00042>"), MissingTable("Suppliers2")}}),
    [](const testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// The desktop-database provider itself, with one change to the world: just
// before the nth open (counted over every connection) the source file changes.
struct PlannedChange {
  int openNumber;
  std::function<void()> change;
  int opens = 0;
};

class ChangedBeforeOpen : public ado::Provider {
 public:
  explicit ChangedBeforeOpen(std::shared_ptr<PlannedChange> plan) : plan_(std::move(plan)) {}
  std::unique_ptr<ado::ProviderSession> Open(const ado::ConnectionString& connection,
                                             progress::ProgressSink& progress) override {
    if (++plan_->opens == plan_->openNumber) plan_->change();
    return real_->Open(connection, progress);
  }

 private:
  std::shared_ptr<PlannedChange> plan_;
  std::unique_ptr<ado::Provider> real_ = ado::MakeJetOleDbProvider();
};

struct ChangeCase {
  const char* name;
  void (*change)(const std::filesystem::path&);
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class SourceChangesBetweenFacts : public testing::TestWithParam<ChangeCase> {
 protected:
  void TearDown() override {
    ado::RegisterProvider("Microsoft.Jet.OLEDB.4.0", [] { return ado::MakeJetOleDbProvider(); });
  }
};

TEST_P(SourceChangesBetweenFacts, OpenFailsThenClosingFailsTooAndTheDriverAddsItsRecord) {
  test::ValidatorHarness harness;
  std::filesystem::path path = harness.Dir() / "shop.db";
  test::CreateSqliteFile(path, kShop);
  harness.WriteConfig(Config(Customers(FieldXml("Nope", "INT", "0", "")) + Customers("")));
  // Opens: the driver's connection test, then the first fact's existence
  // query and its sample; the fourth is the second fact's.
  auto plan =
      std::make_shared<PlannedChange>(PlannedChange{4, [&path, this] { GetParam().change(path); }});
  ado::RegisterProvider("Microsoft.Jet.OLEDB.4.0",
                        [plan] { return std::make_unique<ChangedBeforeOpen>(plan); });
  test::Validation result = harness.Run("S;Data Source=" + path.string(), "1");
  EXPECT_EQ(plan->opens, 4);
  EXPECT_FALSE(result.verdict);
  EXPECT_EQ(result.records,
            (std::vector<std::string>{Missing("Customers", "Nope"), kFailed,
                                      "S|conn|||<00008>" + path.string() + "<00009>"}));
}

INSTANTIATE_TEST_SUITE_P(Changes, SourceChangesBetweenFacts,
                         testing::Values(ChangeCase{"Deleted",
                                                    [](const std::filesystem::path& path) {
                                                      std::filesystem::remove(path);
                                                    }},
                                         ChangeCase{"ReplacedByText",
                                                    [](const std::filesystem::path& path) {
                                                      std::ofstream(path, std::ios::trunc)
                                                          << "not a database";
                                                    }}),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                           return info.param.name;
                         });
}  // namespace
}  // namespace zelvik::validator
