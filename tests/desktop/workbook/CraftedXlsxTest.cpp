// Packages written part by part, for what writers differ in: cell types,
// cached formula results, rich text, empty texts, 1904 dates, damage.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>

#include "WorkbookTestSupport.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::TempDir;

std::string Inline(const std::string& ref, const std::string& text) {
  return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

const char* kStyles = "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";

TEST(CraftedXlsx, CellTypesAndCachedValues) {
  const std::string rows =
      "<row r=\"1\">" + Inline("A1", "txt") + Inline("B1", "num") + Inline("C1", "when") +
      "</row>"
      "<row r=\"2\"><c r=\"A2\" t=\"str\"><f>\"\"</f><v></v></c><c r=\"B2\"><f>1+1</f><v>2</v></c>"
      "<c r=\"C2\" t=\"d\"><v>2020-01-02T12:00:00Z</v></c></row>"
      "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c><c r=\"B3\" t=\"e\"><v>#DIV/0!</v></c>"
      "<c r=\"C3\" s=\"1\"><v>43831</v></c></row>"
      "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><r><t>ri</t></r><r><t xml:space=\"preserve\">"
      "ch </t></r><rPh><t>PH</t></rPh></is></c><c r=\"B4\" t=\"b\"><v>1</v></c></row>"
      "<row r=\"5\"><c r=\"A5\" t=\"str\"><f>NOW()</f></c><c r=\"B5\"><v>7</v></c></row>";
  TempDir dir;
  const auto path =
      WritePackage(dir, "types.xlsx", OneSheetPackage(rows, "<si><t></t></si>", kStyles));
  const auto session = OpenWorkbook(path);

  const std::vector<ColumnRow> columns = ColumnsOf(*session, "Data$");
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].dataType, 130);
  EXPECT_EQ(columns[1].dataType, 5);  // two numbers outvote one Boolean
  EXPECT_EQ(columns[2].dataType, 7);

  // A formula's empty result and an empty shared string are texts, not NULL.
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [txt] IS NULL"), 1);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [txt] = ''"), 2);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [txt] IS NULL OR [txt] = ''"), 3);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [txt] = 'rich '"), 1);
  // The error and the Boolean read as NULL in the number column.
  EXPECT_EQ(Count(*session, "SELECT COUNT([num]) FROM [Data$]"), 2);
  EXPECT_EQ(Count(*session, "SELECT SUM([num]) FROM [Data$]"), 9);

  const ResultSet dates = session->Execute("SELECT [when] FROM [Data$]", {});
  ASSERT_EQ(dates.rows.size(), 4u);
  EXPECT_EQ(dates.rows[0][0].Kind(), VariantKind::Date);
  EXPECT_DOUBLE_EQ(dates.rows[0][0].ToDouble(), 43832.5);
  EXPECT_DOUBLE_EQ(dates.rows[1][0].ToDouble(), 43831);
  EXPECT_TRUE(dates.rows[2][0].IsNull());
}

// Every number reads to the double nearest its decimal text, as from_chars
// reads it, whether or not it takes the quick way for short decimals.
TEST(CraftedXlsx, NumbersReadAsFromCharsReadsThem) {
  const std::vector<std::string> kNumbers = {"0",
                                             "-0",
                                             "7",
                                             "00012.50",
                                             "-3.25",
                                             "0.1",
                                             "0.1428571428571428",
                                             "1234567.891",
                                             "123456789012345",
                                             "900719925474099",
                                             "9007199254740993",
                                             "18014398509481985",
                                             "0.30000000000000004",
                                             "1.0000000000000000000001",
                                             "0.0000000000000000000001",
                                             "12345678901234567890",
                                             "1e5",
                                             "-2.5E-3",
                                             "1.",
                                             " 42 ",
                                             "+8"};
  std::vector<std::string> numbers = kNumbers;
  for (int i = 1; i <= 3000; i += 7) {  // short decimals of every length of fraction
    numbers.push_back(std::to_string(i / 1000) + "." + std::to_string(1000 + i % 1000).substr(1));
    numbers.push_back("0." + std::string(static_cast<size_t>(i % 19), '0') + std::to_string(i));
  }
  std::string rows = "<row r=\"1\">" + Inline("A1", "n") + "</row>";
  for (size_t i = 0; i < numbers.size(); ++i) {
    const std::string r = std::to_string(i + 2);
    rows.append("<row r=\"").append(r).append("\"><c r=\"A").append(r).append("\"><v>");
    rows.append(numbers[i]).append("</v></c></row>");
  }
  TempDir dir;
  const auto session = OpenWorkbook(WritePackage(dir, "numbers.xlsx", OneSheetPackage(rows)));
  // Counted from the kinds: beyond the rows of the type guess, no value is read, but each is
  // a number.
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [n] IS NULL"), 0);
  const ResultSet result = session->Execute("SELECT [n] FROM [Data$]", {});
  ASSERT_EQ(result.rows.size(), numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE(numbers[i]);
    std::string_view text = numbers[i];
    while (text.front() == ' ') text.remove_prefix(1);
    while (text.back() == ' ') text.remove_suffix(1);
    if (text.front() == '+') text.remove_prefix(1);
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    const double read = result.rows[i][0].ToDouble();
    EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(expected))
        << read << " vs " << expected;
  }
}

TEST(CraftedXlsx, DatesOfThe1904SystemReadAsDatesOfThe1900System) {
  const std::string rows = "<row r=\"1\">" + Inline("A1", "d") +
                           "</row><row r=\"2\"><c r=\"A2\" s=\"1\"><v>0</v></c></row>";
  TempDir dir;
  const auto path = WritePackage(
      dir, "1904.xlsx", OneSheetPackage(rows, {}, kStyles, "<workbookPr date1904=\"1\"/>"));
  const ResultSet result = OpenWorkbook(path)->Execute("SELECT [d] FROM [Data$]", {});
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(result.rows[0][0].ToDouble(), 1462);  // 1904-01-01
}

TEST(CraftedXlsx, ReopeningAChangedFileReadsItAgain) {
  const auto rows = [](int count) {
    std::string xml = "<row r=\"1\">" + Inline("A1", "n") + "</row>";
    for (int r = 2; r <= count + 1; ++r) {
      xml += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
             std::to_string(r) + "</v></c></row>";
    }
    return xml;
  };
  TempDir dir;
  const auto path = WritePackage(dir, "again.xlsx", OneSheetPackage(rows(3)));
  EXPECT_EQ(Count(*OpenWorkbook(path), "SELECT COUNT(*) FROM [Data$]"), 3);
  EXPECT_EQ(Count(*OpenWorkbook(path), "SELECT COUNT(*) FROM [Data$]"), 3);
  WritePackage(dir, "again.xlsx", OneSheetPackage(rows(30)));
  EXPECT_EQ(Count(*OpenWorkbook(path), "SELECT COUNT(*) FROM [Data$]"), 30);
}

TEST(CraftedXlsx, CellsReadTheSameWhateverUsedRangeTheSheetRecords) {
  std::string rows =
      "<row r=\"1\">" + Inline("A1", "a") + Inline("B1", "b") + Inline("C1", "c") + "</row>";
  const auto dataRow = [](int r) {
    const std::string n = std::to_string(r);
    return "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c>" +
           Inline("B" + n, "t" + n) + "<c r=\"C" + n + "\"><v>" + n + "0</v></c></row>";
  };
  for (int r = 2; r <= 4; ++r) rows += dataRow(r);
  struct Case {
    const char* what;
    std::string before, after;  // around the cells
    int64_t rows;
  };
  const std::vector<Case> cases = {
      {"none", "", "", 3},
      {"the cells' range", "<dimension ref=\"A1:C4\"/>", "", 3},
      {"a range smaller than the cells", "<dimension ref=\"A1:B2\"/>", "", 3},
      {"a range recorded after the cells", "", "<dimension ref=\"A1:C4\"/>", 3},
      // More cells than are laid out up front: the columns grow as cells arrive.
      {"a range too large to lay out", "<dimension ref=\"A1:DZ1048576\"/>", "", 1048575},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::map<std::string, std::string> parts = OneSheetPackage(rows);
    std::string& sheet = parts["xl/worksheets/sheet1.xml"];
    sheet.replace(sheet.find("<sheetData>"), 0, c.before);
    sheet.replace(sheet.find("</worksheet>"), 0, c.after);
    const auto session = OpenWorkbook(WritePackage(dir, "range.xlsx", parts));
    EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$]"), c.rows);
    EXPECT_EQ(Count(*session, "SELECT SUM([a]) + SUM([c]) FROM [Data$] WHERE [a] IS NOT NULL"), 99);
    EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [b] = 't3'"), 1);
  }
}

TEST(CraftedXlsx, DamagedSheetsFailWithAClearDescription) {
  struct Case {
    const char* what;
    std::string sheetData;
    const char* expected;
  };
  // Below the rows whose values are kept, where only the cells' kinds are.
  const auto farDown = [](const std::string& value) {
    std::string rows;
    for (int r = 1; r <= 20; ++r) {
      const std::string row = std::to_string(r);
      rows += "<row><c r=\"A" + row + "\"><v>" + row + "</v></c></row>";
    }
    return rows + "<row><c r=\"A21\"><v>" + value + "</v></c></row>";
  };
  const std::vector<Case> cases = {
      {"missing shared string", "<row><c r=\"A1\" t=\"s\"><v>5</v></c></row>",
       "shared string that does not exist"},
      {"bad reference", "<row><c r=\"A0\"><v>1</v></c></row>", "cell reference 'A0'"},
      {"column beyond the sheet", "<row><c r=\"XFE1\"><v>1</v></c></row>", "cell reference"},
      {"no number", "<row><c r=\"A1\"><v>abc</v></c></row>", "holds no number"},
      {"no number far down", farDown("abc"), "row 21, column 1 holds no number"},
      {"two points far down", farDown("1.2.3"), "holds no number"},
      {"a sign alone far down", farDown("-"), "holds no number"},
      {"a point alone far down", farDown("."), "holds no number"},
      {"bad date", "<row><c r=\"A1\" t=\"d\"><v>yesterday</v></c></row>", "holds no date"},
      {"unclosed element", "<row><c r=\"A1\"><v>1</v></row>", "no well-formed XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto path = WritePackage(dir, "bad.xlsx", OneSheetPackage(c.sheetData));
    try {
      OpenWorkbook(path);
      ADD_FAILURE() << "opened";
    } catch (const Error& error) {
      EXPECT_NE(error.Description().find(c.expected), std::string::npos) << error.Description();
      EXPECT_NE(error.Description().find("bad.xlsx"), std::string::npos) << error.Description();
    }
  }
}

TEST(CraftedXlsx, DocumentTypeDeclarationsAreRefusedBeforeAnyEntityExpands) {
  auto parts = OneSheetPackage({});
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\">";
  for (int i = 1; i < 10; ++i) {
    const std::string name(1, static_cast<char>('a' + i));
    const std::string previous(1, static_cast<char>('a' + i - 1));
    laughs += "<!ENTITY " + name + " \"" + std::string(10, '&') + "\">";
    std::string refs;
    for (int j = 0; j < 10; ++j) refs += "&" + previous + ";";
    laughs.replace(laughs.rfind(std::string(10, '&')), 10, refs);
  }
  parts["xl/worksheets/sheet1.xml"] =
      laughs +
      "]><worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>&j;</t></is>"
      "</c></row></sheetData></worksheet>";
  TempDir dir;
  const auto path = WritePackage(dir, "laughs.xlsx", parts);
  try {
    OpenWorkbook(path);
    ADD_FAILURE() << "opened";
  } catch (const Error& error) {
    EXPECT_NE(error.Description().find("document type"), std::string::npos) << error.Description();
  }
}

}  // namespace
}  // namespace zelvik::ado::excel::test
