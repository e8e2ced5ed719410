// The reader against real workbooks: every value cross-checked with xlrd, and
// the things xlrd does not say (sheet kinds, number formats, refusals) checked
// against what the files are known to hold.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "RecordingSink.h"
#include "XlrdReference.h"
#include "platform/ado/providers/desktop/workbook/biff/BiffReader.h"
#include "support/TempDir.h"
#include "support/Testdata.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::Testdata;
using Kind = CellValue::Kind;
using Format = CellValue::Format;

RecordingSink Read(const std::string& relative) {
  RecordingSink sink;
  ReadBiffWorkbook(Testdata(relative).string(), sink);
  EXPECT_TRUE(sink.faults.empty()) << relative << ": " << sink.faults.front();
  for (const RecordedSheet& sheet : sink.sheets) {
    EXPECT_TRUE(sheet.begun && sheet.ended) << relative << ": " << sheet.info.name;
  }
  return sink;
}

int SheetNamed(const RecordingSink& sink, const std::string& name) {
  for (size_t i = 0; i < sink.sheets.size(); ++i) {
    if (sink.sheets[i].info.name == name) return static_cast<int>(i);
  }
  return -1;
}

void ExpectSameAsXlrd(const std::string& relative, const std::string& encoding = "") {
  SCOPED_TRACE(relative);
  RecordingSink sink = Read(relative);
  XlrdWorkbook xlrd = ReadWithXlrd(Testdata(relative), encoding);
  ASSERT_FALSE(xlrd.sheets.empty());

  // xlrd lists worksheets and dialog sheets only.
  std::map<int, int> ourSheet;
  size_t worksheets = 0;
  for (const RecordedSheet& sheet : sink.sheets) {
    if (sheet.info.kind == SheetInfo::Kind::Worksheet) ++worksheets;
  }
  for (size_t i = 0; i < xlrd.sheets.size(); ++i) {
    int index = SheetNamed(sink, xlrd.sheets[i].name);
    ASSERT_GE(index, 0) << "no sheet " << xlrd.sheets[i].name;
    EXPECT_EQ(sink.sheets[index].info.visible, xlrd.sheets[i].visibility == 0);
    ourSheet[static_cast<int>(i)] = index;
  }
  EXPECT_LE(worksheets, xlrd.sheets.size());

  std::map<int, size_t> expectedCells;
  for (const XlrdWorkbook::Cell& expected : xlrd.cells) {
    int sheet = ourSheet[expected.sheet];
    ++expectedCells[sheet];
    const RecordedCell* cell = sink.sheets[sheet].Find(expected.row, expected.column);
    ASSERT_NE(cell, nullptr) << sink.sheets[sheet].info.name << " row " << expected.row
                             << " column " << expected.column;
    std::string where = sink.sheets[sheet].info.name + " R" + std::to_string(expected.row) + "C" +
                        std::to_string(expected.column);
    switch (expected.type) {
      case 1:
        EXPECT_EQ(cell->kind, Kind::Text) << where;
        EXPECT_EQ(cell->text, expected.text) << where;
        break;
      case 2:
      case 3: {
        EXPECT_EQ(cell->kind, Kind::Number) << where;
        EXPECT_EQ(cell->format == Format::Date, expected.type == 3) << where;
        double shift = cell->format == Format::Date && xlrd.date1904 ? 1462 : 0;
        EXPECT_DOUBLE_EQ(cell->number, expected.number + shift) << where;
        break;
      }
      case 4:
        EXPECT_EQ(cell->kind, Kind::Boolean) << where;
        EXPECT_EQ(cell->number, expected.number) << where;
        break;
      case 5:
        EXPECT_EQ(cell->kind, Kind::Error) << where;
        EXPECT_EQ(cell->number, expected.number) << where;
        break;
      default:
        ADD_FAILURE() << where << ": xlrd cell type " << expected.type;
    }
  }
  for (const auto& [sheet, count] : expectedCells) {
    EXPECT_EQ(sink.sheets[sheet].cells.size(), count) << sink.sheets[sheet].info.name;
  }
  for (const auto& [xlrdSheet, sheet] : ourSheet) {
    if (!expectedCells.count(sheet)) {
      EXPECT_TRUE(sink.sheets[sheet].cells.empty()) << sink.sheets[sheet].info.name;
    }
  }

  ASSERT_EQ(sink.names.size(), xlrd.names.size());
  for (size_t i = 0; i < xlrd.names.size(); ++i) {
    const XlrdWorkbook::Name& expected = xlrd.names[i];
    const DefinedName& name = sink.names[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(name.name, expected.name);
    EXPECT_EQ(name.builtIn, expected.builtIn != 0);
    if (expected.scope >= -1) {
      EXPECT_EQ(name.sheet, expected.scope);
    }
    if (expected.sheet == -2) {
      EXPECT_EQ(name.rangeSheet, -1);
    } else if (expected.sheet >= 0) {
      EXPECT_EQ(name.rangeSheet, expected.sheet);
      EXPECT_EQ(name.firstRow, static_cast<uint32_t>(expected.firstRow));
      EXPECT_EQ(name.lastRow, static_cast<uint32_t>(expected.lastRow));
      EXPECT_EQ(name.firstColumn, expected.firstColumn);
      EXPECT_EQ(name.lastColumn, expected.lastColumn);
    }
  }
}

class SameAsXlrd : public testing::TestWithParam<const char*> {};

TEST_P(SameAsXlrd, SheetsValuesAndNames) {
  const std::string file = std::string("xls/") + GetParam();
  ZELVIK_SKIP_WITHOUT_TESTDATA(file);
  ExpectSameAsXlrd(file);
}

INSTANTIATE_TEST_SUITE_P(
    Workbooks, SameAsXlrd,
    testing::Values("19599-2.xls", "65536-rows-xls.xls", "AutoFilter.xls", "BlankSheetTypes.xls",
                    "ErrorTypes.xls", "Formate.xls", "SampleSS.xls",
                    "StringContinuationAfterCharacterData.xls", "TestMultiSheet.xls",
                    "Test_BlankHeader.xls", "Test_Excel_OpenOffice.xls",
                    "Test_Issue_11573_BlankValues.xls", "Test_Issue_11642_ValuesNotLoaded.xls",
                    "Test_Issue_4031_NullColumn.xls", "Test_git_issue_111_NoRowRecords.xls",
                    "Test_num_double_date_bool_string.xls", "TwoSheetsOneHidden.xls",
                    "any_sheets.xls", "as3xls_BIFF5.xls", "biff5-label-records.xls", "blanks.xls",
                    "chinese-provinces.xls", "datasets.xls", "dates-1904.xls", "deaths.xls",
                    "defined_names_unicode.biff5.xls", "defined_names_unicode.xls",
                    "empty-sheets.xls", "empty-string.xls", "empty.xls", "formula_stress_test.xls",
                    "geometry.xls", "iris-excel-xls.xls", "issue219.xls", "issue343.xls",
                    "issues.xls", "malformed_format.xls", "missing-values-xls.xls",
                    "named_ranges_2011.xls", "namesdemo.xls", "ragged.xls", "sheet_visibility5.xls",
                    "test2.xls", "testEXCEL_5.xls", "types.xls", "unnamed-duplicated-columns.xls",
                    "utf8-sheet-names.xls"),
    [](const testing::TestParamInfo<const char*>& info) {
      std::string file = info.param;
      std::string name;
      for (char c : file.substr(0, file.rfind('.'))) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

// A BIFF5 file without a CODEPAGE record is Windows-1252 text; xlrd needs
// telling so.
TEST(BiffReaderFiles, NoCodePageReadsAsWindows1252) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls/Test_git_issue_231_NoCodePage.xls");
  ExpectSameAsXlrd("xls/Test_git_issue_231_NoCodePage.xls", "cp1252");
}

struct SheetCase {
  const char* file;
  std::vector<std::tuple<std::string, SheetInfo::Kind, bool>> sheets;  // name, kind, visible
};

TEST(BiffReaderFiles, SheetNamesKindsAndVisibility) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls");
  using K = SheetInfo::Kind;
  const std::vector<SheetCase> cases = {
      {"xls/BlankSheetTypes.xls",
       {{"Sheet1", K::Worksheet, true},
        {"Chart1", K::Chart, true},
        {"Macro1", K::Macro, true},
        {"Dialog1", K::Other, true}}},
      {"xls/any_sheets.xls",
       {{"Visible", K::Worksheet, true},
        {"Hidden", K::Worksheet, false},
        {"VeryHidden", K::Worksheet, false},
        {"Chart", K::Chart, true}}},
      {"xls/TwoSheetsOneHidden.xls",
       {{"Sheet1", K::Worksheet, false}, {"Sheet2", K::Worksheet, true}}},
      {"xls/sheet_visibility5.xls",
       {{"Visible", K::Worksheet, true},
        {"Hidden", K::Worksheet, false},
        {"VeryHidden", K::Worksheet, false}}},
      {"xls/19599-2.xls",
       {{"\u6c47\u603b", K::Worksheet, true},
        {"\u8ba2\u9605\u4e0a\u884c\u5217\u8868", K::Worksheet, true}}},
      {"xls/Formate.xls",
       {{"Bl\u00e4tt1", K::Worksheet, true},
        {"\u00d6\u00c4\u00dc", K::Worksheet, true},
        {"Bl\u00e4tt3", K::Worksheet, true},
        {"Formate", K::Worksheet, true}}},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.file);
    RecordingSink sink = Read(c.file);
    ASSERT_EQ(sink.sheets.size(), c.sheets.size());
    for (size_t i = 0; i < c.sheets.size(); ++i) {
      EXPECT_EQ(sink.sheets[i].info.name, std::get<0>(c.sheets[i]));
      EXPECT_EQ(sink.sheets[i].info.kind, std::get<1>(c.sheets[i])) << i;
      EXPECT_EQ(sink.sheets[i].info.visible, std::get<2>(c.sheets[i])) << i;
    }
  }
}

// What xlrd does not report: the used range that includes formatted blank
// cells, text in code pages, the 1904 shift and the cells' formats.
TEST(BiffReaderFiles, DimensionsTextAndDates) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls");
  RecordingSink blankHeader = Read("xls/Test_BlankHeader.xls");
  EXPECT_EQ(blankHeader.sheets[0].dimension, std::make_pair(87u, uint16_t{5}));  // to F88
  EXPECT_EQ(blankHeader.sheets[0].Find(0, 0), nullptr);                          // row 1 is empty

  RecordingSink rows = Read("xls/65536-rows-xls.xls");
  EXPECT_EQ(rows.sheets[0].dimension, std::make_pair(65535u, uint16_t{0}));
  ASSERT_EQ(rows.sheets[0].cells.size(), 2u);
  EXPECT_EQ(rows.sheets[0].cells[0].row, 65534u);
  EXPECT_EQ(rows.sheets[0].cells[1].row, 65535u);

  RecordingSink empty = Read("xls/empty-sheets.xls");
  EXPECT_FALSE(empty.sheets[0].dimension.has_value());
  EXPECT_EQ(empty.sheets[1].dimension, std::make_pair(0u, uint16_t{1}));

  RecordingSink chinese = Read("xls/chinese-provinces.xls");
  ASSERT_NE(chinese.sheets[0].Find(1, 1), nullptr);
  EXPECT_EQ(chinese.sheets[0].Find(1, 1)->text, "\u5b89\u5fbd\u7701");

  // BIFF5 text in Windows-1252.
  RecordingSink biff5 = Read("xls/malformed_format.xls");
  ASSERT_NE(biff5.sheets[0].Find(34, 1), nullptr);
  EXPECT_EQ(biff5.sheets[0].Find(34, 1)->text, "Festivit\u00e0 calendario");

  // 2000-01-01 in a 1904 workbook, as a 1900-based serial.
  RecordingSink dates = Read("xls/dates-1904.xls");
  ASSERT_EQ(dates.sheets[0].cells.size(), 5u);
  for (const RecordedCell& cell : dates.sheets[0].cells) {
    EXPECT_EQ(cell.format, Format::Date);
    EXPECT_DOUBLE_EQ(std::floor(cell.number), 36526);
  }

  RecordingSink kinds = Read("xls/empty-string.xls");
  ASSERT_EQ(kinds.sheets[0].cells.size(), 2u);
  EXPECT_EQ(kinds.sheets[0].cells[0].kind, Kind::Text);
  EXPECT_EQ(kinds.sheets[0].cells[0].text, "");
  EXPECT_EQ(kinds.sheets[0].cells[1].kind, Kind::Boolean);
}

TEST(BiffReaderFiles, UnreadableFilesFailWithTheReason) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("broken");
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"xls/as3xls_BIFF2.xls", "this workbook format (BIFF2/3/4) is not supported"},
      {"xls/as3xls_BIFF3.xls", "this workbook format (BIFF2/3/4) is not supported"},
      {"xls/as3xls_BIFF4.xls", "this workbook format (BIFF2/3/4) is not supported"},
      {"xls/CRLFX5_2.XLS", "this workbook format (BIFF2/3/4) is not supported"},
      {"broken/Test_git_issue_242_xor_pwd_password.xls", "the workbook is protected by a password"},
      {"broken/Test_git_issue_242_std_rc4_pwd_password.xls",
       "the workbook is protected by a password"},
      {"broken/agile_AES128_SHA1_CBC_pwd_password.xlsx", "the workbook is encrypted"},
      {"broken/too_small.xls", "not a workbook"},
      {"broken/TestFail_Binary.xls", "not a workbook"},
      {"broken/xls2csv_ole_ole2_fread_327.xls", "not a workbook"},
      {"broken/no-such-file.xls", "cannot open the file"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    RecordingSink sink;
    // The reader runs inside a host: it says why in its error, not on stderr.
    testing::internal::CaptureStderr();
    try {
      ReadBiffWorkbook(Testdata(file).string(), sink);
      ADD_FAILURE() << "read without failing";
    } catch (const Error& error) {
      EXPECT_NE(error.Description().find(reason), std::string::npos) << error.Description();
      EXPECT_NE(error.Description().find(Testdata(file).string()), std::string::npos);
      EXPECT_EQ(error.Number(), errc::DataAccess);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(sink.sheets.empty());
  }
}

}  // namespace
}  // namespace zelvik::ado::excel::test
