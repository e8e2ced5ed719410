// A workbook read for a check holds the kind of every cell and the values of
// the rows that name and type its columns; a statement that reads other
// values has the file read again, and finds it as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WorkbookTestSupport.h"
#include "platform/ado/providers/desktop/workbook/WorkbookBuilder.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XlsxReader.h"
#include "support/ErrorOf.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::ErrorOf;
using zelvik::test::TempDir;

constexpr int kRows = 2000;

// Row r (from 2) holds the text "t<r>" (empty on every seventh row, none on
// every eleventh) and the number r.
std::string SheetXml(int rows) {
  std::string data =
      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>t</t></is></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><t>n</t></is></c></row>";
  for (int r = 2; r <= rows + 1; ++r) {
    const std::string row = std::to_string(r);
    data += "<row r=\"" + row + "\">";
    if (r % 11 != 0) {
      const std::string text = r % 7 == 0 ? "" : "t" + row;
      data += "<c r=\"A" + row + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    }
    data += "<c r=\"B" + row + "\"><v>" + row + "</v></c></row>";
  }
  return data;
}

WorkbookModel Read(const std::filesystem::path& path, ValuesHeld values) {
  WorkbookModel model;
  const WorkbookLimits limits;
  WorkbookBuilder builder(model, limits, values);
  ReadXlsxWorkbook(path.string(), builder, limits);
  return model;
}

TEST(HeldValues, AModelOfKindsHoldsEveryKindAndTheValuesOfTheDecidingRowsOnly) {
  TempDir dir;
  const auto path = WritePackage(dir, "kinds.xlsx", OneSheetPackage(SheetXml(kRows)));
  const WorkbookModel all = Read(path, ValuesHeld::All);
  const WorkbookModel kinds = Read(path, ValuesHeld::Deciding);
  const SheetData& every = all.sheets.at(0);
  const SheetData& some = kinds.sheets.at(0);

  for (uint32_t row = 0; row <= kRows; ++row) {
    for (uint16_t column = 0; column < 2; ++column) {
      ASSERT_EQ(some.Kind(row, column), every.Kind(row, column)) << row << ", " << column;
    }
  }
  EXPECT_EQ(some.Kind(7 - 1, 0), CellKind::EmptyText);
  // The header and the eight rows of the type guess.
  ASSERT_TRUE(some.HoldsValues(0, 1 + kTypeGuessRows));
  EXPECT_FALSE(some.HoldsValues(0, 2 + kTypeGuessRows));
  for (uint32_t row = 0; row < 1 + kTypeGuessRows; ++row) {
    if (every.Kind(row, 1) == CellKind::Number) {
      EXPECT_EQ(some.Slot(row, 1).number, every.Slot(row, 1).number) << row;
    }
    if (every.Kind(row, 0) == CellKind::Text) {
      EXPECT_EQ(kinds.strings.View(static_cast<uint32_t>(some.Slot(row, 0).text)),
                all.strings.View(static_cast<uint32_t>(every.Slot(row, 0).text)))
          << row;
    }
  }
  // A kind is a byte; a value would take eight more, and a text its bytes too.
  EXPECT_LT(kinds.cellBytes * 4, all.cellBytes);
  EXPECT_LE(kinds.strings.Size(), size_t{1 + kTypeGuessRows});
}

TEST(HeldValues, AStatementThatReadsOtherValuesGetsThemFromTheFileReadAgain) {
  TempDir dir;
  const auto path = WritePackage(dir, "again.xlsx", OneSheetPackage(SheetXml(kRows)));
  const auto session = OpenWorkbook(path);
  int64_t empty = 0, missing = 0, sum = 0;
  for (int r = 2; r <= kRows + 1; ++r) {
    empty += r % 11 != 0 && r % 7 == 0;
    missing += r % 11 == 0;
    sum += r;
  }
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [t] = ''"), empty);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [t] IS NULL OR [t] = ''"),
            empty + missing);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE +[t] IS NULL OR +[t] = ''"),
            empty + missing);
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [t] = 'T1500'"), 1);
  EXPECT_EQ(Count(*session, "SELECT SUM([n]) FROM [Data$]"), sum);
  const ResultSet rows = session->Execute("SELECT [t], [n] FROM [Data$]", {});
  ASSERT_EQ(rows.rows.size(), size_t{kRows});
  EXPECT_EQ(rows.rows.back()[0].ToText(), "t" + std::to_string(kRows + 1));
  EXPECT_EQ(rows.rows[14 - 2][0].Kind(), VariantKind::Text);
  EXPECT_EQ(rows.rows[14 - 2][0].ToText(), "");
  EXPECT_TRUE(rows.rows[22 - 2][0].IsNull());
}

TEST(HeldValues, AWorkbookThatChangedBeforeItIsReadAgainFailsClearly) {
  TempDir dir;
  const auto path = WritePackage(dir, "moved.xlsx", OneSheetPackage(SheetXml(kRows)));
  const auto session = OpenWorkbook(path);
  const auto other = WritePackage(dir, "other.xlsx", OneSheetPackage(SheetXml(kRows / 2)));
  std::filesystem::rename(other, path);
  const Error error = ErrorOf([&] { session->Execute("SELECT [t] FROM [Data$]", {}); });
  EXPECT_NE(error.Description().find("changed while it was read"), std::string::npos)
      << error.Description();
  // What the checks read is still the model's own.
  EXPECT_EQ(Count(*session, "SELECT COUNT(*) FROM [Data$] WHERE [n] IS NULL"), 0);
}

}  // namespace
}  // namespace zelvik::ado::excel::test
