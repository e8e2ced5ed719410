// Real workbooks from other writers.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorkbookTestSupport.h"
#include "platform/ado/sqlite/DeclaredType.h"
#include "support/Testdata.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::Testdata;

TEST(SampleWorkbooks, RowCountsAndColumns) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xlsx");
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls");
  struct Case {
    const char* file;
    const char* table;
    int64_t rows;
    std::vector<std::string> firstColumns;
    std::vector<int32_t> firstTypes;
  };
  const std::vector<Case> cases = {
      {"xlsx/datasets.xlsx", "mtcars$", 32, {"mpg", "cyl"}, {5, 5}},
      {"xlsx/datasets.xlsx", "quakes$", 1000, {"lat", "long"}, {5, 5}},
      {"xls/datasets.xls", "mtcars$", 32, {"mpg", "cyl"}, {5, 5}},
      {"xlsx/NoDimensionOrCellReferenceAttribute.xlsx",
       "Continent$",
       6,
       {"Date", "Name"},
       {7, 130}},
      {"xlsx/nonstandard-xml-ns-prefix.xlsx", "Sheet1$", 2, {"a", "b"}, {5, 5}},
      // The dimension says A1:B1; the cells start at A3 and end at C9.
      {"xlsx/Test_git_issue_271_InvalidDimension.xlsx", "Sheet1$", 6, {"qweqwerqwerqwerqwer"}, {}},
      // Row 1 is empty, so row 2 names the columns; the dimension runs to F88.
      {"xlsx/Test_BlankHeader.xlsx",
       "Storage$",
       86,
       {"44#99", "2009 Samsara \"La Vina\" Pinot Noir", "2012 to 2018", "91", "F5", "F6"},
       {}},
      {"xlsx/inlineStr.xlsx", "Requirements$", 1, {}, {}},
      {"xlsx/no-styles-or-sharedStrings-parts.xlsx", "Sheet1$", 11, {}, {}},
      {"xlsx/Test_git_issue_385_backslash.xlsx", "Sheet1$", 9, {}, {}},
      {"xlsx/empty-sheets.xlsx", "header_only$", 0, {}, {130, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.table);
    const auto session = OpenWorkbook(Testdata(c.file));
    EXPECT_EQ(Count(*session, std::string("SELECT COUNT(*) FROM [") + c.table + "]"), c.rows);
    const std::vector<ColumnRow> columns = ColumnsOf(*session, c.table);
    ASSERT_GE(columns.size(), std::max(c.firstColumns.size(), c.firstTypes.size()));
    for (size_t i = 0; i < c.firstColumns.size(); ++i) {
      EXPECT_EQ(columns[i].name, c.firstColumns[i]);
    }
    for (size_t i = 0; i < c.firstTypes.size(); ++i) {
      EXPECT_EQ(columns[i].dataType, c.firstTypes[i]);
    }
  }
}

TEST(SampleWorkbooks, ListsEveryWorksheetHiddenOnesIncludedButNoChartSheet) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xlsx");
  struct Case {
    const char* file;
    std::vector<std::string> tables;
  };
  const std::vector<Case> cases = {
      {"xlsx/any_sheets.xlsx", {"Hidden$", "VeryHidden$", "Visible$"}},
      {"xlsx/embedded-chartsheet.xlsx", {"chickwts$", "iris$", "mtcars$", "quakes$"}},
      // A letter of another script leaves a name bare; a symbol quotes it.
      {"xlsx/utf8-sheet-names.xlsx", {"'∂$'", "µ$"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(TableNames(*OpenWorkbook(Testdata(c.file))), c.tables);
  }
}

// [column] IS NULL, perhaps OR [column] = '', each [column] behind a
// unary + when not `hinted`.
std::string NullTest(const std::string& column, bool hinted, bool orEmptyText) {
  std::string operand = hinted ? "[" : "+[";
  operand.append(column).append("]");
  std::string test = operand;
  test.append(" IS NULL");
  if (orEmptyText) test.append(" OR ").append(operand).append(" = ''");
  return test;
}

// A sheet counts the rows where a column is NULL (or an empty text) from
// its cells, without the engine; a unary + hides the column from that path,
// so the engine's own scan gives the count to match.
TEST(SampleWorkbooks, NullCountsFromTheCellsMatchTheEnginesScan) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xlsx");
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls");
  int compared = 0;
  for (const char* folder : {"xls", "xlsx"}) {
    for (const auto& entry : std::filesystem::directory_iterator(Testdata(folder))) {
      std::unique_ptr<ProviderSession> session;
      try {
        session = OpenWorkbook(entry.path());
      } catch (const Error&) {
        continue;  // the older formats and damaged files are read elsewhere
      }
      for (const std::string& table : TableNames(*session)) {
        if (table.find(']') != std::string::npos) continue;
        const std::string from = "SELECT COUNT(*) FROM [" + table + "] WHERE ";
        for (const ColumnRow& column : ColumnsOf(*session, table)) {
          if (column.name.find(']') != std::string::npos) continue;
          SCOPED_TRACE(entry.path().filename().string() + " " + table + " " + column.name);
          const auto count = [&](bool hinted, bool orEmptyText) {
            return Count(*session, from + NullTest(column.name, hinted, orEmptyText));
          };
          EXPECT_EQ(count(true, false), count(false, false));
          if (ado::sqlite::IsTextType(column.dataType)) {
            EXPECT_EQ(count(true, true), count(false, true));
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 500);
}

}  // namespace
}  // namespace zelvik::ado::excel::test
