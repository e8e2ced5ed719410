// What a workbook takes in memory follows the cells it holds, not the range
// they span, and a workbook that needs more than the limits is refused as
// too large rather than held.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorkbookTestSupport.h"
#include "platform/ado/providers/desktop/workbook/WorkbookBuilder.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XlsxReader.h"
#include "support/ErrorOf.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::ErrorOf;
using zelvik::test::TempDir;

std::string ColumnName(int column) {
  std::string name;
  for (int n = column + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

std::string InlineCell(const std::string& ref, const std::string& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

std::string NumberCell(const std::string& ref, int value) {
  return "<c r=\"" + ref + "\"><v>" + std::to_string(value) + "</v></c>";
}

// A header row of `columns` names and, in each column, one text in the
// sheet's last row: a few kilobytes whose used range spans a million rows.
std::string SparseSheetData(int columns) {
  std::string header = "<row r=\"1\">";
  std::string last = "<row r=\"1048576\">";
  for (int c = 0; c < columns; ++c) {
    header += InlineCell(ColumnName(c) + "1", "c" + std::to_string(c));
    last += InlineCell(ColumnName(c) + "1048576", "v" + std::to_string(c));
  }
  return header + "</row>" + last + "</row>";
}

WorkbookModel ReadModel(const std::filesystem::path& path, const WorkbookLimits& limits = {}) {
  WorkbookModel model;
  WorkbookBuilder builder(model, limits);
  ReadXlsxWorkbook(path.string(), builder, limits);
  return model;
}

// A used range too large to fault in when it is laid out is faulted in on a
// thread of its own while the cells arrive: they must read back exactly,
// and the rows between them as empty.
TEST(WorkbookMemory, ALargeUsedRangeHoldsExactlyItsCellsWhileItIsFaultedIn) {
  constexpr uint32_t kRows = 1000000;
  constexpr uint16_t kColumns = 9;  // 81 MB laid out
  WorkbookModel model;
  WorkbookBuilder builder(model);
  builder.AddSheet({"Data"});
  builder.BeginSheetCells(0);
  builder.SetDimension(kRows - 1, kColumns - 1);
  ASSERT_FALSE(model.sheets[0].block.Populated());
  const auto filled = [](uint32_t row, uint16_t column) { return (row * 7 + column) % 5 == 0; };
  for (uint32_t row = 0; row < kRows; ++row) {
    for (uint16_t column = 0; column < kColumns; ++column) {
      if (!filled(row, column)) continue;
      CellValue value;
      value.number = row + column / 10.0;
      builder.AddCell(row, column, value);
    }
  }
  builder.EndSheetCells();
  const SheetData& sheet = model.sheets[0];
  for (uint16_t column = 0; column < kColumns; ++column) {
    for (uint32_t row = 0; row < kRows; ++row) {
      if (!filled(row, column)) {
        ASSERT_EQ(sheet.Kind(row, column), CellKind::Empty) << row << ", " << column;
        continue;
      }
      ASSERT_EQ(sheet.Kind(row, column), CellKind::Number) << row << ", " << column;
      ASSERT_EQ(sheet.Slot(row, column).number, row + column / 10.0) << row << ", " << column;
    }
  }
}

TEST(WorkbookMemory, SparseCellsTakeMemoryForThemselvesNotForTheRowsBetween) {
  constexpr int kColumns = 130;  // laid out densely, these would need 1.2 GB
  struct Case {
    const char* what;
    std::string before;  // ahead of the cells
  };
  const std::vector<Case> cases = {
      {"no recorded range", ""},
      // Small enough to be laid out, were it believed.
      {"a recorded range the cells do not fill", "<dimension ref=\"A1:CV1048576\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::map<std::string, std::string> parts = OneSheetPackage(SparseSheetData(kColumns));
    std::string& sheet = parts["xl/worksheets/sheet1.xml"];
    sheet.replace(sheet.find("<sheetData>"), 0, c.before);
    const auto path = WritePackage(dir, "sparse.xlsx", parts);
    ASSERT_LT(std::filesystem::file_size(path), 16u * 1024);

    EXPECT_LT(ReadModel(path).cellBytes, uint64_t{1} << 20);

    const auto session = OpenWorkbook(path);
    EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$]"), 1048575);
    EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [c7] IS NULL"), 1048574);
    EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [c129] = 'v129'"), 1);
    EXPECT_EQ(ColumnsOf(*session, "Data$").size(), 130u);
  }
}

TEST(WorkbookMemory, ColumnsFarApartTakeNothingForTheColumnsBetween) {
  TempDir dir;
  const auto path = WritePackage(
      dir, "wide.xlsx",
      OneSheetPackage("<row r=\"1\">" + NumberCell("A1", 1) + NumberCell("XFD1", 2) + "</row>"));
  const WorkbookModel model = ReadModel(path);
  ASSERT_EQ(model.sheets.size(), 1u);
  EXPECT_EQ(model.sheets[0].columns.size(), 2u);
  EXPECT_LT(model.cellBytes, 4096u);
}

TEST(WorkbookMemory, MoreCellsThanTheLimitAllowsAreRefusedAsTooLarge) {
  std::string rows;
  for (int r = 1; r <= 2000; ++r) {
    rows += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < 10; ++c) rows += NumberCell(ColumnName(c) + std::to_string(r), r);
    rows += "</row>";
  }
  TempDir dir;
  const auto path = WritePackage(dir, "many.xlsx", OneSheetPackage(rows));
  WorkbookLimits limits;
  limits.cellBytes = uint64_t{64} << 10;  // 20,000 cells take about 180 KB
  const Error error = ErrorOf([&] { ReadModel(path, limits); });
  EXPECT_EQ(error.Number(), errc::OutOfMemory);
  EXPECT_NE(error.Description().find("too large"), std::string::npos) << error.Description();
  EXPECT_EQ(error.Description().find("damaged"), std::string::npos) << error.Description();
  // Within the limit, the same file reads.
  limits.cellBytes = uint64_t{1} << 20;
  EXPECT_EQ(ReadModel(path, limits).sheets.at(0).cells.lastRow, 1999u);
}

// Texts are bounded one by one and all together, in the shared table and in
// the model's pool alike, as are the parts that only describe the workbook:
// a small file that expands to gigabytes of text is refused as too large.
TEST(WorkbookMemory, TextsBeyondTheLimitsAreRefusedAsTooLarge) {
  WorkbookLimits small;
  small.textBytes = uint64_t{256} << 10;
  small.textLength = uint64_t{64} << 10;
  small.describingPartBytes = uint64_t{64} << 10;
  const std::string longText(100 << 10, 'x');
  std::string manyShared, manyCells;
  for (int i = 0; i < 20000; ++i) {
    manyShared += "<si><t>text number " + std::to_string(i) + "</t></si>";
    if (i < 10000) {
      const std::string ref = "A" + std::to_string(i + 1);
      manyCells += "<row r=\"" + std::to_string(i + 1) + "\">" +
                   InlineCell(ref, "text number " + std::to_string(i)) + "</row>";
    }
  }
  struct Case {
    const char* what;
    std::map<std::string, std::string> parts;
    WorkbookLimits limits;
    bool readsWithinTheDefaults;
  };
  std::vector<Case> cases = {
      {"one long shared text", OneSheetPackage({}, "<si><t>" + longText + "</t></si>"), small,
       true},
      {"many shared texts", OneSheetPackage({}, manyShared), small, true},
      {"one long inline text", OneSheetPackage("<row>" + InlineCell("A1", longText) + "</row>"),
       small, true},
      {"many distinct cell texts", OneSheetPackage(manyCells), small, true},
      {"a long value", OneSheetPackage("<row><c r=\"A1\"><v>" + longText + "</v></c></row>"), small,
       false},
      // The default limit: a shared text of 17 MB, from a file of kilobytes.
      {"one shared text beyond the default limit",
       OneSheetPackage({}, "<si><t>" + std::string(17 << 20, 'y') + "</t></si>"),
       {},
       false},
  };
  std::map<std::string, std::string> describing = OneSheetPackage({});
  std::string& relationships = describing["xl/_rels/workbook.xml.rels"];
  relationships.insert(relationships.find("<Relationship "), "<!--" + longText + "-->");
  cases.push_back({"a long relationships part", describing, small, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto path = WritePackage(dir, "texts.xlsx", c.parts);
    ASSERT_LT(std::filesystem::file_size(path), 256u * 1024);
    const Error error = ErrorOf([&] { ReadModel(path, c.limits); });
    EXPECT_EQ(error.Number(), errc::OutOfMemory);
    EXPECT_NE(error.Description().find("too large"), std::string::npos) << error.Description();
    if (c.readsWithinTheDefaults) {
      EXPECT_NO_THROW(ReadModel(path));
    }
  }
}

// Rows out of order, a cell given twice, and a cell far above the others of
// its column: each cell ends where its reference says, the later of two
// for one cell winning, whatever order they came in.
TEST(WorkbookMemory, CellsThatComeOutOfOrderTakeTheirPlaces) {
  const std::string rows = "<row r=\"1\">" + InlineCell("A1", "n") + InlineCell("B1", "t") +
                           "</row>"
                           "<row r=\"200\">" +
                           NumberCell("A200", 200) + InlineCell("B200", "x200") +
                           "</row>"
                           "<row r=\"3\">" +
                           NumberCell("A3", 3) +
                           "</row>"
                           "<row r=\"90\">" +
                           NumberCell("A90", 1) + InlineCell("B90", "old") +
                           "</row>"
                           "<row r=\"90\">" +
                           NumberCell("A90", 90) + InlineCell("B90", "x90") +
                           "</row>"
                           "<row r=\"40\">" +
                           NumberCell("A40", 40) + "</row>";
  TempDir dir;
  const auto session = OpenWorkbook(WritePackage(dir, "order.xlsx", OneSheetPackage(rows)));
  const ResultSet result = session->Execute("SELECT [n], [t] FROM [Data$]", {});
  ASSERT_EQ(result.rows.size(), 199u);
  std::map<size_t, std::pair<int64_t, std::string>> held;
  for (size_t i = 0; i < result.rows.size(); ++i) {
    if (!result.rows[i][0].IsNull()) {
      held[i + 2] = {result.rows[i][0].ToInt64(),
                     result.rows[i][1].IsNull() ? "" : result.rows[i][1].ToText()};
    }
  }
  const std::map<size_t, std::pair<int64_t, std::string>> expected = {
      {3, {3, ""}}, {40, {40, ""}}, {90, {90, "x90"}}, {200, {200, "x200"}}};
  EXPECT_EQ(held, expected);
}

}  // namespace
}  // namespace zelvik::ado::excel::test
