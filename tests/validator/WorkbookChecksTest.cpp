#include <gtest/gtest.h>

#include <cstdlib>

#include "validator/ValidatorHarness.h"
#include "windows/MessageForm.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

// Sheets of the generated workbook: Sales (Region text with one empty
// text, Amount numbers, Day dates, Note text with one blank cell, Code
// text), Empty (a header row only), Цены (Цена numbers, Änderung text with
// one blank cell), "My Sheet" (listed as 'My Sheet$'), "2nd O'Brien" (Name
// texts, listed as '2nd O''Brien$'), and the workbook-level name Prices.
class WorkbookChecksTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new test::TempDir();
    std::string command = std::string("/usr/bin/python3 ") + ZELVIK_SOURCE_DIR +
                          "/tests/validator/make_workbook.py " + Book();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() { delete directory_; }
  static std::string Book() { return (*directory_ / "book.xlsx").string(); }

  test::Validation Run(const std::string& facts, bool showForm = false) {
    harness_.WriteConfig(Config(facts));
    return harness_.Run("S;Data Source=" + Book(), "2", showForm);
  }

  static test::TempDir* directory_;
  test::ValidatorHarness harness_;
};

test::TempDir* WorkbookChecksTest::directory_ = nullptr;

std::string C(const std::string& sheet, const std::string& column, const std::string& ending) {
  return "C||" + sheet + "|" + column + "|<S00099>" + sheet + "<00015>" + column + ending;
}
std::string Missing(const std::string& sheet, const std::string& column) {
  return "C||" + sheet + "|" + column + "|<S00099>" + sheet + "<00025>" + column + "！";
}
std::string MissingSheet(const std::string& sheet) {
  return "T||" + sheet + "||<S00099>" + sheet + "<00011>";
}

struct SheetCase {
  const char* name;
  std::string facts;
  bool verdict;
  std::vector<std::string> records;
  friend void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }
};

class SheetCases : public WorkbookChecksTest, public testing::WithParamInterface<SheetCase> {};

TEST_P(SheetCases, ReportsSheetsAndColumns) {
  const SheetCase& c = GetParam();
  test::Validation result = Run(c.facts);
  EXPECT_EQ(result.records, c.records);
  EXPECT_EQ(result.verdict, c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetCases,
    testing::Values(
        SheetCase{
            "EveryColumnMatches",
            Fact("Sales", FieldXml("Amount", "DEC", "0", "") + FieldXml("Day", "date", "0", "") +
                              FieldXml("Code", "CHAR", "0", "")),
            true,
            {}},
        SheetCase{"SheetAndColumnNamesMatchInAnyCaseAndBlanksAroundTheColumn",
                  Fact("SALES", FieldXml(" amount ", "DEC", "1", "")),
                  true,
                  {}},
        SheetCase{
            "NamesMatchInAnyCaseOfAnyScript",
            Fact("цЕНЫ", FieldXml("ЦЕНА", "DEC", "0", "") + FieldXml("äNDERUNG", "CHAR", "0", "")) +
                Fact("Sales", FieldXml("Nope", "CHAR", "0", "")),
            false,
            {C("цЕНЫ", "äNDERUNG", "<00042>"), Missing("Sales", "Nope")}},
        SheetCase{
            "CharInAnyCaseIsNeverComparedWithTheType",
            Fact("Sales", FieldXml("Amount", "ChAr", "1", "") + FieldXml("Day", "char", "1", "")),
            true,
            {}},
        SheetCase{
            "EveryOtherClassIsCompared",
            Fact("Sales", FieldXml("Amount", "INT", "0", "") + FieldXml("Region", "DEC", "0", "") +
                              FieldXml("Code", "TEXT", "1", "")),
            false,
            {C("Sales", "Amount", "<00016>"), C("Sales", "Region", "<00016>"),
             C("Sales", "Code", "<00016>")}},
        SheetCase{
            "EmptyTextsAndNullsOfCharColumns",
            Fact("Sales", FieldXml("Region", "CHAR", "0", "") + FieldXml("Note", "CHAR", "0", "") +
                              FieldXml("Note", "CHAR", "1", "")),
            false,
            {C("Sales", "Region", "<00042>"), C("Sales", "Note", "<00042>")}},
        SheetCase{"MissingColumnWhateverItsRule",
                  Fact("Sales", FieldXml("Nope", "CHAR", "1", "") +
                                    "<field caltype=\"NOTAKE\" outersource=\"Gone\"/>" +
                                    "<Field caltype=\"\" outersource=\"Gone\"/>"),
                  false,
                  {Missing("Sales", "Nope")}},
        SheetCase{"NamedRangeAndBlankBeforeTheDollarAreNoSheets",
                  Fact("Prices", "") + Fact("Sales ", ""),
                  false,
                  {MissingSheet("Prices"), MissingSheet("Sales ")}},
        // Listed in apostrophes, the inner one doubled: found, counted and
        // its columns read all the same.
        SheetCase{"SheetsListedInApostrophesAreFound",
                  Fact("my sheet", FieldXml("A", "DEC", "0", "")) +
                      Fact("2nd o'brien", FieldXml("NAME", "CHAR", "0", "")),
                  true,
                  {}},
        // The workbook is asked for what it lists, the records keep what was configured.
        SheetCase{"NamesThatMatchOnlyOnceTrimmedAreQueriedAsListed",
                  Fact(" Sales",
                       FieldXml("Amount ", "DEC", "0", "") + FieldXml(" Region", "CHAR", "0", "")),
                  false,
                  {C(" Sales", " Region", "<00042>")}},
        SheetCase{
            "SheetWithoutDataRowsIsOnlyCheckedForPresence",
            Fact("Empty", FieldXml("Col1", "INT", "0", "") + FieldXml("Nope", "INT", "0", "")),
            false,
            {Missing("Empty", "Nope")}},
        SheetCase{"MissingSheetThenAFullCheckOfTheNext",
                  Fact("Ghost", FieldXml("Nope", "CHAR", "0", "")) +
                      Fact("Sales", FieldXml("Amount", "DATE", "0", "")),
                  false,
                  {MissingSheet("Ghost"), C("Sales", "Amount", "<00016>")}},
        SheetCase{"TwoFactsOnOneSheetBothReport",
                  Fact("Sales", FieldXml("Nope", "CHAR", "0", "")) +
                      Fact("Sales", FieldXml("Nope", "CHAR", "0", "")),
                  false,
                  {Missing("Sales", "Nope"), Missing("Sales", "Nope")}},
        // Comparing a numeric column with '' is a type mismatch for the
        // workbook driver: the query fails and ends the sheet checks.
        SheetCase{"FailingNullCheckEndsTheChecks",
                  Fact("Sales", FieldXml("Nope", "CHAR", "0", "")) +
                      Fact("Sales", FieldXml("Amount", "CHAR", "0", "")) + Fact("Ghost", ""),
                  false,
                  {Missing("Sales", "Nope"), "S|conn|||<00012>"}},
        SheetCase{"ColumnDefinitionWithoutLengthEndsTheChecks",
                  Fact("Sales",
                       "<field caltype=\"\" outersource=\"Code\" sourcetype=\"CHAR\" "
                       "isnull=\"0\"/>"),
                  false,
                  {"S|conn|||<00012>"}},
        SheetCase{"FactWithoutSheetNameEndsTheChecks",
                  "<fact/>" + Fact("Ghost", ""),
                  false,
                  {"S|conn|||<00012>"}}),
    [](const testing::TestParamInfo<SheetCase>& info) { return info.param.name; });

TEST_F(WorkbookChecksTest, DetailsNameWhatTheWorkbookHas) {
  test::Validation result =
      Run(Fact("Ghost", "") + Fact("my shet", "") +
          Fact("Sales", FieldXml("Nope", "CHAR", "1", "") + FieldXml("Day", "INT", "1", "") +
                            FieldXml("Note", "CHAR", "0", "")) +
          Fact("Sales", FieldXml("Amount", "CHAR", "0", "")));
  ASSERT_EQ(result.details.size(), 6u) << testing::PrintToString(result.records);
  const char* const expected[] = {
      "the workbook has no table 'Ghost$'; it lists '2nd O''Brien$', 'My Sheet$', Empty$, "
      "Prices, Sales$, Цены$",
      "the workbook has no table 'my shet$'; it lists '2nd O''Brien$', 'My Sheet$', Empty$, "
      "Prices, Sales$, Цены$; the nearest: 'My Sheet'",
      "the sheet's columns are 'Amount', 'Code', 'Day', 'Note', 'Region'; the nearest: 'Note'",
      "the workbook gives the column type 7 (adDate, class DATE); the configuration asks for "
      "'INT'",
      "rows with a null or an empty text: 1,",
      "checking sheet 'Sales' (fact 4 of 4), column 'Amount' failed: "};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NE(result.details[i].find(expected[i]), std::string::npos) << result.details[i];
  }
}

TEST_F(WorkbookChecksTest, ProgressLabelNamesEachSheetOnlyInInteractiveMode) {
  windows::MessageForm& form = windows::MessageForm::Default();
  form.Unload();
  Run(Fact("Ghost", "") + Fact("Sales", ""), false);
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(form.lblMessage.Caption(), "Label1");

  test::Validation result = Run(Fact("Ghost", "") + Fact("Sales", ""), true);
  EXPECT_EQ(result.records, std::vector<std::string>{MissingSheet("Ghost")});
  EXPECT_EQ(form.lblMessage.Caption(), "<00036>Sales");
  form.Unload();
}

}  // namespace
}  // namespace zelvik::validator
