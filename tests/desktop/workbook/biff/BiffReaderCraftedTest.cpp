// The reader against workbooks written record by record, for the layouts the
// sample files do not show: strings split across CONTINUE records, cells out
// of order, formula results, number formats, BIFF5 code pages and damage.
#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "XlsBuilder.h"
#include "platform/ado/providers/desktop/workbook/biff/BiffReader.h"
#include "support/TempDir.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using Kind = CellValue::Kind;
using Format = CellValue::Format;

constexpr uint16_t kSst = 0x00FC, kContinue = 0x003C, kLabelSst = 0x00FD, kFormula = 0x0006,
                   kString = 0x0207, kShrFmla = 0x04BC, kMulRk = 0x00BD, kBlank = 0x0201,
                   kMulBlank = 0x00BE, kRk = 0x027E, kBoolErr = 0x0205, kFormat = 0x041E,
                   kXf = 0x00E0, kDateMode = 0x0022, kCodePage = 0x0042, kLabel = 0x0204,
                   kDimensions = 0x0200, kFilePass = 0x002F, kBof = 0x0809, kEof = 0x000A;

class Crafted : public testing::Test {
 protected:
  std::string Write(const std::vector<uint8_t>& stream,
                    const std::string& streamName = "Workbook") {
    std::filesystem::path path = temp_ / ("book" + std::to_string(++files_) + ".xls");
    WriteCompoundFile(path, {{streamName, stream}});
    return path.string();
  }
  RecordingSink Read(const XlsBuilder& book, const std::string& streamName = "Workbook") {
    RecordingSink sink;
    ReadBiffWorkbook(Write(book.Stream(), streamName), sink);
    EXPECT_TRUE(sink.faults.empty()) << sink.faults.front();
    return sink;
  }
  std::string FailureOf(const std::vector<uint8_t>& stream,
                        const std::string& streamName = "Workbook") {
    RecordingSink sink;
    try {
      ReadBiffWorkbook(Write(stream, streamName), sink);
    } catch (const Error& error) {
      return error.Description();
    }
    return "no failure";
  }

  zelvik::test::TempDir temp_;
  int files_ = 0;
};

Bytes Formula(uint16_t row, uint16_t column, const Bytes& result, uint16_t xf = 0) {
  return Bytes()
      .U16(row)
      .U16(column)
      .U16(xf)
      .Raw(std::string(result.Data().begin(), result.Data().end()))
      .U16(0)
      .U32(0)
      .U16(0);
}
Bytes SpecialResult(uint8_t type, uint8_t value) {
  return Bytes().U8(type).U8(0).U8(value).U8(0).U8(0).U8(0).U16(0xFFFF);
}
uint32_t RkInteger(int32_t value, bool hundredths = false) {
  return static_cast<uint32_t>(value) << 2 | 0x02 | (hundredths ? 0x01 : 0x00);
}

TEST_F(Crafted, CellsOutOfOrderAreSortedAndTheLaterOfTwoRecordsWins) {
  XlsBuilder book;
  int sheet = book.AddSheet("Data");
  book.Number(sheet, 2, 0, 3)
      .Number(sheet, 0, 1, 1)
      .Cell(sheet, kMulRk,
            Bytes()
                .U16(1)
                .U16(0)
                .U16(0)
                .U32(RkInteger(10))
                .U16(0)
                .U32(RkInteger(2050, true))
                .U16(0)
                .U32(RkInteger(-30))
                .U16(2))
      .Number(sheet, 0, 1, 2)
      .Cell(sheet, kBlank, Bytes().U16(5).U16(7).U16(0));
  RecordingSink sink = Read(book);
  const std::vector<RecordedCell>& cells = sink.sheets[0].cells;
  ASSERT_EQ(cells.size(), 5u);
  const std::vector<std::tuple<uint32_t, uint16_t, double>> expected = {
      {0, 1, 2}, {1, 0, 10}, {1, 1, 20.5}, {1, 2, -30}, {2, 0, 3}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cells[i].row, std::get<0>(expected[i])) << i;
    EXPECT_EQ(cells[i].column, std::get<1>(expected[i])) << i;
    EXPECT_DOUBLE_EQ(cells[i].number, std::get<2>(expected[i])) << i;
  }
  // No DIMENSIONS record: the used range comes from the cells, blanks included.
  EXPECT_EQ(sink.sheets[0].dimension, std::make_pair(5u, uint16_t{7}));
}

TEST_F(Crafted, UsedRangeJoinsDimensionsAndBlanksAndSkipsEmbeddedCharts) {
  XlsBuilder book;
  int sheet = book.AddSheet("Data");
  book.Cell(sheet, kDimensions, Bytes().U32(0).U32(3).U16(0).U16(2).U16(0))
      .Number(sheet, 0, 0, 1)
      .Cell(sheet, kMulBlank, Bytes().U16(1).U16(3).U16(0).U16(0).U16(0).U16(5))
      .Cell(sheet, kBof, Bytes().U16(0x0600).U16(0x0020).U32(0).U32(0).U32(0))
      .Number(sheet, 9, 9, 99)
      .Cell(sheet, kEof, Bytes())
      .Number(sheet, 1, 0, 2);
  RecordingSink sink = Read(book);
  ASSERT_EQ(sink.sheets[0].cells.size(), 2u);
  EXPECT_EQ(sink.sheets[0].cells[1].number, 2);
  EXPECT_EQ(sink.sheets[0].dimension, std::make_pair(2u, uint16_t{5}));
}

TEST_F(Crafted, SharedStringsAcrossContinueRecords) {
  XlsBuilder book;
  book.Global(kSst, Bytes().U32(5).U32(5).U16(5).U8(0).Raw("Hello").U16(6).U8(0).Raw(
                        "ABC"))  // "DEF" goes on in the CONTINUE
      // The characters go on as UTF-16: the CONTINUE restarts with its own option byte.
      .Global(kContinue, Bytes().U8(0x01).Utf16(u"DEF").U16(4).U8(0x08).U16(1).Raw(
                             "Rich"))  // runs in the next record
      // Only character data gets an option byte; the runs simply continue.
      .Global(kContinue, Bytes()
                             .U16(0)
                             .U16(0)
                             .U16(2)
                             .U8(0x05)
                             .U32(3)
                             .Utf16(u"\u65e5\u672c")
                             .Raw("xyz")
                             .U16(0)
                             .U8(0));
  int sheet = book.AddSheet("Strings");
  for (uint16_t i = 0; i < 5; ++i) book.Cell(sheet, kLabelSst, Bytes().U16(0).U16(i).U16(0).U32(i));
  RecordingSink sink = Read(book);
  const std::vector<std::string> expected = {"Hello", "ABCDEF", "Rich", "\u65e5\u672c", ""};
  ASSERT_EQ(sink.sheets[0].cells.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sink.sheets[0].cells[i].kind, Kind::Text);
    EXPECT_EQ(sink.sheets[0].cells[i].text, expected[i]) << i;
    EXPECT_EQ(sink.sheets[0].cells[i].sharedString, i);
  }
}

TEST_F(Crafted, FormulaCellsCarryTheirCachedResults) {
  XlsBuilder book;
  int sheet = book.AddSheet("Formulas");
  book.Cell(sheet, kFormula, Formula(0, 0, SpecialResult(0, 0)))
      .Cell(sheet, kShrFmla, Bytes().U32(0).U16(0))  // may sit between FORMULA and STRING
      .Cell(sheet, kString, Bytes().U16(6).U8(0).Raw("abc"))
      .Cell(sheet, kContinue, Bytes().U8(0x01).Utf16(u"d\u00e9f"))
      .Cell(sheet, kFormula, Formula(0, 1, SpecialResult(1, 1)))
      .Cell(sheet, kFormula, Formula(0, 2, SpecialResult(2, 0x07)))
      .Cell(sheet, kFormula, Formula(0, 3, SpecialResult(3, 0)))
      .Cell(sheet, kFormula, Formula(0, 4, Bytes().F64(2.5)))
      .Cell(sheet, kString, Bytes().U16(3).U8(0).Raw("odd"))  // no formula waits for it
      .Cell(sheet, kFormula, Formula(1, 0, SpecialResult(0, 0)))
      .Number(sheet, 1, 1, 7);  // the STRING never came: no value for (1, 0)
  RecordingSink sink = Read(book);
  const std::vector<RecordedCell>& cells = sink.sheets[0].cells;
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0].kind, Kind::Text);
  EXPECT_EQ(cells[0].text, "abcd\u00e9f");
  EXPECT_EQ(cells[1].kind, Kind::Boolean);
  EXPECT_EQ(cells[1].number, 1);
  EXPECT_EQ(cells[2].kind, Kind::Error);
  EXPECT_EQ(cells[2].text, "#DIV/0!");
  EXPECT_EQ(cells[3].kind, Kind::Text);
  EXPECT_EQ(cells[3].text, "");
  EXPECT_EQ(cells[4].kind, Kind::Number);
  EXPECT_EQ(cells[4].number, 2.5);
  EXPECT_EQ(cells[5].row, 1u);
  EXPECT_EQ(cells[5].column, 1);
}

TEST_F(Crafted, NumberFormatsAndThe1904DateSystem) {
  XlsBuilder book;
  book.Global(kDateMode, Bytes().U16(1))
      .Global(kFormat, Bytes().U16(164).String8("yyyy-mm-dd"))
      .Global(kFormat, Bytes().U16(165).U16(17).U8(0x01).Utf16(u"[$\u20ac-407] #,##0.00"))
      .Global(kFormat, Bytes().U16(166).String8("0.00\"d\""))
      .Global(kFormat, Bytes().U16(167).String8("[$-804]0.00"));
  for (uint16_t format : {0, 164, 165, 166, 14, 5, 167, 999}) {
    book.Global(kXf, Bytes().U16(0).U16(format).U16(0).U16(0).U32(0).U32(0).U32(0).U16(0));
  }
  int sheet = book.AddSheet("Formats");
  for (uint16_t xf = 0; xf < 9; ++xf) book.Number(sheet, 0, xf, 100, xf);  // xf 8 does not exist
  book.Cell(sheet, kRk, Bytes().U16(1).U16(0).U16(1).U32(RkInteger(1)));
  RecordingSink sink = Read(book);
  const std::vector<std::pair<Format, double>> expected = {
      {Format::General, 100}, {Format::Date, 1562},   {Format::Currency, 100},
      {Format::General, 100}, {Format::Date, 1562},   {Format::Currency, 100},
      {Format::General, 100}, {Format::General, 100}, {Format::General, 100},
      {Format::Date, 1463}};
  const std::vector<RecordedCell>& cells = sink.sheets[0].cells;
  ASSERT_EQ(cells.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cells[i].format, expected[i].first) << i;
    EXPECT_EQ(cells[i].number, expected[i].second) << i;
  }
}

TEST_F(Crafted, Biff5TextInTheWorkbookCodePage) {
  XlsBuilder book(0x0500);
  book.Global(kCodePage, Bytes().U16(936));
  int sheet = book.AddSheet("GBK");
  book.Cell(sheet, kLabel, Bytes().U16(0).U16(0).U16(0).U16(4).Raw("\xD6\xD0\xCE\xC4"))
      .Cell(sheet, kFormula, Formula(0, 1, SpecialResult(0, 0)))
      .Cell(sheet, kString,
            Bytes().U16(5).Raw("ab\xB1\xB1"
                               "c"));
  RecordingSink sink = Read(book, "Book");
  ASSERT_EQ(sink.sheets[0].cells.size(), 2u);
  EXPECT_EQ(sink.sheets[0].cells[0].text, "\u4e2d\u6587");
  EXPECT_EQ(sink.sheets[0].cells[1].text, "ab\u5317c");
  for (const RecordedCell& cell : sink.sheets[0].cells) {
    EXPECT_EQ(cell.sharedString, CellValue::kNotShared);
  }
}

TEST_F(Crafted, RefusedWorkbooks) {
  XlsBuilder protectedBook;
  protectedBook.Global(kFilePass, Bytes().U16(0).U16(0x1234).U16(0x5678));
  protectedBook.AddSheet("Secret");
  EXPECT_EQ(FailureOf(protectedBook.Stream()).find("protected by a password") == std::string::npos,
            false);

  std::vector<uint8_t> biff4 = {0x09, 0x04, 0x06, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00};
  EXPECT_NE(FailureOf(biff4, "Book").find("BIFF2/3/4"), std::string::npos);
  XlsBuilder oldVersion(0x0400);
  EXPECT_NE(FailureOf(oldVersion.Stream(), "Book").find("BIFF2/3/4"), std::string::npos);

  std::filesystem::path encrypted = temp_ / "encrypted.xlsx";
  WriteCompoundFile(encrypted, {{"EncryptionInfo", {1, 2, 3}}, {"EncryptedPackage", {4, 5, 6}}});
  std::filesystem::path other = temp_ / "other.doc";
  WriteCompoundFile(other, {{"WordDocument", {1, 2, 3}}});
  for (const auto& [path, reason] : std::vector<std::pair<std::filesystem::path, std::string>>{
           {encrypted, "the workbook is encrypted"}, {other, "holds no workbook stream"}}) {
    RecordingSink sink;
    try {
      ReadBiffWorkbook(path.string(), sink);
      ADD_FAILURE() << path << " read without failing";
    } catch (const Error& error) {
      EXPECT_NE(error.Description().find(reason), std::string::npos) << error.Description();
    }
  }
}

TEST_F(Crafted, DamagedStructureFailsBeforeTheSinkHearsAnything) {
  XlsBuilder book;
  int sheet = book.AddSheet("Data");
  for (uint16_t row = 0; row < 50; ++row) book.Number(sheet, row, 0, row);
  std::vector<uint8_t> whole = book.Stream();

  std::vector<uint8_t> truncated(whole.begin(), whole.end() - 30);  // cuts a NUMBER record
  std::vector<uint8_t> misplaced = whole;
  // The BOUNDSHEET's offset field follows the globals BOF (4 + 16 bytes) and its header.
  misplaced[24] = 0xF0;
  misplaced[25] = 0xFF;
  for (const std::vector<uint8_t>& stream : {truncated, misplaced}) {
    RecordingSink sink;
    try {
      ReadBiffWorkbook(Write(stream), sink);
      ADD_FAILURE() << "read without failing";
    } catch (const Error& error) {
      EXPECT_NE(error.Description().find("the workbook is damaged"), std::string::npos)
          << error.Description();
    }
    EXPECT_TRUE(sink.sheets.empty());
  }

  XlsBuilder missingString;
  missingString.Global(kSst, Bytes().U32(1).U32(1).U16(1).U8(0).Raw("a"));
  int strings = missingString.AddSheet("Strings");
  missingString.Cell(strings, kLabelSst, Bytes().U16(0).U16(0).U16(0).U32(7));
  EXPECT_NE(FailureOf(missingString.Stream()).find("shared string"), std::string::npos);
}

// Counts what arrives, so that the timing measures the reader alone.
class CountingSink : public WorkbookSink {
 public:
  size_t cells = 0;
  double sum = 0;
  void AddSheet(const SheetInfo&) override {}
  void AddDefinedName(const DefinedName&) override {}
  void BeginSheetCells(int) override {}
  void SetMostCells(uint64_t) override {}
  void SetDimension(uint32_t, uint16_t) override {}
  void AddCell(uint32_t, uint16_t, const CellValue& value) override {
    ++cells;
    sum += value.kind == Kind::Text ? static_cast<double>(value.text.size()) : value.number;
  }
  void EndSheetCells() override {}
  void DiscardSheetCells() override { ADD_FAILURE() << "the .xls reader read a sheet twice"; }
};

TEST_F(Crafted, SixtyFiveThousandRowsOfTwentyColumnsAreReadWhole) {
  XlsBuilder book;
  book.Global(kSst, Bytes().U32(1).U32(1).U16(4).U8(0).Raw("text"));
  int sheet = book.AddSheet("Big");
  constexpr uint16_t kRows = 65000;
  for (uint16_t row = 0; row < kRows; ++row) {
    Bytes rk;
    rk.U16(row).U16(0);
    for (int column = 0; column < 10; ++column) rk.U16(0).U32(RkInteger(column));
    rk.U16(9);
    book.Cell(sheet, kMulRk, rk);
    for (uint16_t column = 10; column < 19; ++column) book.Number(sheet, row, column, 0.5);
    book.Cell(sheet, kLabelSst, Bytes().U16(row).U16(19).U16(0).U32(0));
  }
  std::string path = Write(book.Stream());
  CountingSink sink;
  ReadBiffWorkbook(path, sink);
  EXPECT_EQ(sink.cells, size_t{kRows} * 20);
  EXPECT_DOUBLE_EQ(sink.sum, kRows * (45 + 9 * 0.5 + 4));
}

}  // namespace
}  // namespace zelvik::ado::excel::test
