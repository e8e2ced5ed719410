// Workbooks written by openpyxl: what the tables and columns schema rowsets
// list, the type guess, and what the checks' queries count.
#include <gtest/gtest.h>

#include "WorkbookTestSupport.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::TempDir;

TEST(WorkbookTables, ListsSheetsAndNamesSortedQuotedAsJetDoes) {
  TempDir dir;
  const auto path = MakeWithOpenpyxl(dir, "names.xlsx", R"(
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.chart import BarChart, Reference
ws.title = 'Sheet1'
ws.append(['a', 'b'])
ws.append([1, 2])
for title in ['My Sheet', "It's", '2018', 'x2018', 'Лист1', 'net-flix', '销售2024', '销售（2024）']:
    wb.create_sheet(title)['A1'] = 'h'
hidden = wb.create_sheet('Hidden')
hidden['A1'] = 'h'
hidden.sheet_state = 'hidden'
chart = wb.create_chartsheet('Chart1')
bar = BarChart()
bar.add_data(Reference(ws, min_col=1, min_row=1, max_row=2))
chart.add_chart(bar)
wb.defined_names.append(DefinedName('MyRange', attr_text='Sheet1!$A$1:$B$2'))
wb.defined_names.append(DefinedName('Local', localSheetId=0, attr_text='Sheet1!$A$1:$A$2'))
wb.defined_names.append(DefinedName('_xlnm.Print_Area', localSheetId=1, attr_text="'My Sheet'!$A$1:$A$1"))
wb.defined_names.append(DefinedName('Constant', attr_text='42'))
)");
  const auto session = OpenWorkbook(path);
  const std::vector<std::string> expected = {
      "'2018$'",     "'It''s$'",        "'My Sheet$'", "'My Sheet$Print_Area'",
      "'net-flix$'", "'销售（2024）$'", "Hidden$",     "MyRange",
      "Sheet1$",     "Sheet1$Local",    "x2018$",      "Лист1$",
      "销售2024$"};
  EXPECT_EQ(TableNames(*session), expected);
}

TEST(WorkbookTables, QueriesReachQuotedSheetsByEitherNameAndNamedRangesByTheirRange) {
  TempDir dir;
  const auto path = MakeWithOpenpyxl(dir, "reach.xlsx", R"(
from openpyxl.workbook.defined_name import DefinedName
ws.title = 'My Sheet'
for row in [['k', 'v'], [1, 2], [3, 4], [5, 6], [7, 8]]:
    ws.append(row)
wb.defined_names.append(DefinedName('Top', attr_text="'My Sheet'!$A$1:$B$3"))
)");
  const auto session = OpenWorkbook(path);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [My Sheet$]"), 4);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM ['My Sheet$']"), 4);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Top]"), 2);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [my sheet$] WHERE [V] = 4"), 1);
}

// A session's query engine (whose own catalogue is sqlite_master) gets a
// sheet when a statement first names it, by any of its names and in any
// letter case, so that a workbook of many sheets is not paid for whole on
// every connection.
TEST(WorkbookTables, TheEngineGetsOnlyTheSheetsStatementsName) {
  TempDir dir;
  const auto path = MakeWithOpenpyxl(dir, "many.xlsx", R"(
ws.title = 'Лист1'
ws.append(['k'])
ws.append([1])
for title in ['My Sheet', 'Other', 'Third']:
    sheet = wb.create_sheet(title)
    sheet.append(['k'])
    sheet.append([1])
    sheet.append([2])
)");
  const auto session = OpenWorkbook(path);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM sqlite_master"), 0);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [лист1$]"), 1);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM ['my sheet$'] WHERE [K] = 2"), 1);
  // 'My Sheet$' comes with its second name, My Sheet$.
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM sqlite_master"), 3);
  const ResultSet columns =
      session->OpenSchema(adSchemaColumns, {Variant(), Variant(), Variant("other$"), Variant()});
  ASSERT_EQ(columns.rows.size(), 1u);
  EXPECT_EQ(columns.rows[0][2].ToText(), "Other$");
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM sqlite_master"), 3);
}

TEST(WorkbookColumns, NamesFromTheHeaderRowMadeValidAndUnique) {
  TempDir dir;
  const auto path = MakeWithOpenpyxl(dir, "headers.xlsx", R"(
ws.title = 'Sales'
ws['B2'] = 'Pmt. Type'
ws['C2'] = 'Name'
ws['E2'] = 'name'
ws['F2'] = '  Lead'
ws['G2'] = 'a[1]!'
ws['H2'] = 2019
ws['I2'] = 'F4'
ws['B3'] = 1
)");
  const auto session = OpenWorkbook(path);
  // The table starts at B2, so the blank D2 is the third column.
  std::vector<std::string> names;
  for (const ColumnRow& column : ColumnsOf(*session, "SALES$")) names.push_back(column.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Pmt# Type", "Name", "F3", "name1", "Lead", "a(1)_",
                                             "2019", "F4"}));
  EXPECT_TRUE(ColumnsOf(*session, "Other$").empty());
}

TEST(WorkbookColumns, TypeGuessOverTheFirstEightRows) {
  struct Case {
    const char* header;
    const char* values;  // a Python list for rows 2..
    const char* format;  // number format of those cells
    int32_t dataType;    // in the columns schema rowset
    int32_t fieldType;   // in a recordset
    int64_t readable;    // values that do not read as NULL
  };
  const std::vector<Case> cases = {
      {"five_three", "[1, 2, 3, 4, 5, 'a', 'b', 'c']", "General", 5, 5, 5},
      {"three_five", "[1, 2, 3, 'a', 'b', 'c', 'd', 'e']", "General", 130, 202, 5},
      {"four_four", "['a', 1, 'b', 2, 'c', 3, 'd', 4]", "General", 5, 5, 4},
      {"ninth_row_ignored", "['a'] * 8 + [1] * 20", "General", 130, 202, 8},
      {"dates", "[datetime.datetime(2020, 1, d) for d in range(1, 9)]", "yyyy-mm-dd", 7, 7, 8},
      {"currency", "[1.5, 2.25, 3]", "\"$\"#,##0.00", 6, 6, 3},
      {"booleans", "[True, False, True, 'x']", "General", 11, 11, 3},
      {"memo", "['short', 'y' * 300]", "General", 130, 203, 2},
      {"blanks_skipped", "[None, None, 1, None, 'b', 'c']", "General", 130, 202, 2},
      {"nothing_sampled", "[]", "General", 130, 202, 0},
  };
  std::string body = "ws.title = 'Guess'\n";
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string column = std::to_string(i + 1);
    body += "ws.cell(row=1, column=" + column + ", value='" + cases[i].header + "')\n";
    body += "for r, v in enumerate(" + std::string(cases[i].values) + ", start=2):\n";
    body += "    ws.cell(row=r, column=" + column + ", value=v).number_format = '" +
            cases[i].format + "'\n";
  }
  body += "ws.cell(row=40, column=1, value='last')\n";
  TempDir dir;
  const auto session = OpenWorkbook(MakeWithOpenpyxl(dir, "guess.xlsx", body));
  const std::vector<ColumnRow> columns = ColumnsOf(*session, "Guess$");
  ASSERT_EQ(columns.size(), cases.size());
  const int64_t rows = Count(*session, "SELECT COUNT(*) FROM [Guess$]");
  EXPECT_EQ(rows, 39);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].header);
    const std::string column = std::string("[") + cases[i].header + "]";
    EXPECT_EQ(columns[i].name, cases[i].header);
    EXPECT_EQ(columns[i].dataType, cases[i].dataType);
    EXPECT_EQ((columns[i].flags & 0x80) != 0, cases[i].fieldType == 203);
    const ResultSet values = session->Execute("SELECT " + column + " FROM [Guess$]", {});
    EXPECT_EQ(values.columns.at(0).type, cases[i].fieldType);
    EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Guess$] WHERE " + column + " IS NULL"),
              rows - cases[i].readable);
  }
}

TEST(WorkbookRows, CountsDataRowsAfterTheHeaderWithBlankRowsInside) {
  TempDir dir;
  const auto path = MakeWithOpenpyxl(dir, "rows.xlsx", R"(
ws.title = 'Rows'
ws['B3'] = 'id'
ws['C3'] = 'label'
for r, (i, label) in enumerate([(1, 'a'), (None, None), (3, ''), (None, None), (5, 'e')], start=4):
    ws.cell(row=r, column=2, value=i)
    ws.cell(row=r, column=3, value=label)
wb.create_sheet('HeaderOnly').append(['x', 'y'])
wb.create_sheet('Empty')
)");
  const auto session = OpenWorkbook(path);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Rows$]"), 5);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Rows$] WHERE [id] IS NULL"), 2);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [HeaderOnly$]"), 0);
  const std::vector<ColumnRow> headerOnly = ColumnsOf(*session, "HeaderOnly$");
  ASSERT_EQ(headerOnly.size(), 2u);
  EXPECT_EQ(headerOnly[0].name, "x");
  EXPECT_EQ(headerOnly[0].dataType, 130);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Empty$]"), 0);
  const std::vector<ColumnRow> empty = ColumnsOf(*session, "Empty$");
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].name, "F1");
}

TEST(WorkbookRows, NullAndEmptyTextCountedApartAndTextCriteriaRefusedOnNumbers) {
  TempDir dir;
  const auto path = MakeWithOpenpyxl(dir, "nulls.xlsx", R"(
ws.title = 'Nulls'
ws.append(['id', 'label'])
for row in [[1, 'a'], [2, None], [3, 'c'], [None, 'd']]:
    ws.append(row)
)");
  const auto session = OpenWorkbook(path);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Nulls$] WHERE [label] IS NULL"), 1);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Nulls$] WHERE [id] IS NULL"), 1);
  try {
    Count(*session, "SELECT COUNT(*) FROM [Nulls$] WHERE [id] IS NULL OR [id] = ''");
    ADD_FAILURE() << "a text criterion on a number column ran";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), errc::CantConvertValue) << error.Description();
  }
}

// A sheet skips rows by its cells when a criterion reaches it as a hint; with
// a unary + before the column no hint can reach it, so SQLite alone decides.
TEST(WorkbookRows, HintedCriteriaCountWhatUnhintedOnesCount) {
  TempDir dir;
  const auto path = MakeWithOpenpyxl(dir, "hints.xlsx", R"(
ws.title = 'Mixed'
ws.append(['label', 'id', 'tail'])
for row in [['Ann', 1, 'x'], ['', 'text', None], [None, 3, None], ['ANN', None, None],
            [5, 5, None], ['ann ', 6, None], ['bob', None, None], [None, None, None],
            ['Bob', 9, None], ['', 10, None]]:
    ws.append(row)
)");
  const auto session = OpenWorkbook(path);
  // '$' marks where the unhinted form puts its +.
  const std::string wheres[] = {
      "$[label] IS NULL",
      "$[label] IS NOT NULL",
      "$[label] = 'ann'",
      "$[label] = ''",
      "$[label] IS NULL OR $[label] = ''",
      "$[label] = 'bob' OR $[label] IS NOT NULL",
      "$[label] = '' AND $[tail] IS NULL",
      "$[id] IS NULL",
      "$[id] IS NOT NULL AND $[label] IS NULL",
      "$[tail] IS NULL",
      "$[tail] IS NULL OR $[tail] = ''",
      "$[tail] = 'X'",
  };
  for (std::string where : wheres) {
    std::string unhinted = where;
    for (size_t at; (at = where.find('$')) != std::string::npos;) where.erase(at, 1);
    for (size_t at; (at = unhinted.find('$')) != std::string::npos;) unhinted[at] = '+';
    EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Mixed$] WHERE " + where),
              Count(*session, "SELECT COUNT(*) FROM [Mixed$] WHERE " + unhinted))
        << where;
  }
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Mixed$] WHERE [label] IS NULL OR [label] = ''"),
            5);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Mixed$] WHERE [tail] IS NULL"), 9);
}

}  // namespace
}  // namespace zelvik::ado::excel::test
