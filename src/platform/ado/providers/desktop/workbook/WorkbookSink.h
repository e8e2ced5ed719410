#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvik::ado::excel {

// What a workbook reader hands over, cell by cell, while it streams a file.
// Rows and columns count from 0. Cells of one sheet arrive in row order
// (columns ascending within a row); a reader never goes back.
struct SheetInfo {
  enum class Kind : uint8_t { Worksheet, Chart, Macro, Other };
  std::string name;
  Kind kind = Kind::Worksheet;
  bool visible = true;
};

// A cell value as the file stores it. Number formats matter for the type
// guess: a number shown as a date or as currency counts as such.
struct CellValue {
  enum class Kind : uint8_t { Number, Text, Boolean, Error };
  enum class Format : uint8_t { General, Date, Currency };
  Kind kind = Kind::Number;
  Format format = Format::General;
  double number = 0;      // Number (dates as serial days); Boolean 0 or 1
  std::string_view text;  // Text (UTF-8); valid only during the call
  // The text's number in the file's shared string table, when it has one:
  // lets the sink keep a text that recurs once without comparing it again.
  static constexpr uint32_t kNotShared = UINT32_MAX;
  uint32_t sharedString = kNotShared;
};

// A name defined in the workbook: `sheet` is the index of the sheet it is
// local to, or -1 for a workbook-level name; the range is its first area.
struct DefinedName {
  std::string name;
  int sheet = -1;
  int rangeSheet = -1;  // the sheet the range lies on
  uint32_t firstRow = 0, lastRow = 0;
  uint16_t firstColumn = 0, lastColumn = 0;
  bool builtIn = false;  // _FilterDatabase, Print_Area, ...
};

class WorkbookSink {
 public:
  virtual ~WorkbookSink() = default;
  // Sheets are announced in workbook order before any cell.
  virtual void AddSheet(const SheetInfo& sheet) = 0;
  virtual void AddDefinedName(const DefinedName& name) = 0;
  virtual void BeginSheetCells(int sheet) = 0;
  // At most this many cells follow for the sheet, when the reader can tell
  // before they come (so that a used range far larger than what the file
  // could fill is not laid out up front).
  virtual void SetMostCells(uint64_t cells) = 0;
  // The sheet's used range as the file records it (dimension), when it does.
  virtual void SetDimension(uint32_t lastRow, uint16_t lastColumn) = 0;
  virtual void AddCell(uint32_t row, uint16_t column, const CellValue& value) = 0;
  // Of the cells on rows from this one on, only the kind is kept: a reader
  // may leave their numbers unconverted, once it has checked that they are
  // numbers. It may fall once the sheet's first cell has come.
  virtual uint32_t ValuesKeptBelow() const { return UINT32_MAX; }
  virtual void EndSheetCells() = 0;
  // Forgets the used range and cells given since BeginSheetCells, when the
  // reader reads the sheet again from its start.
  virtual void DiscardSheetCells() = 0;
};

}  // namespace zelvik::ado::excel
