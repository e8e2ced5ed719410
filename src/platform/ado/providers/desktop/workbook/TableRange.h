#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookModel.h"

namespace zelvik::ado::excel {

// The cells of a sheet that one table covers: the header row that names
// the columns, and the data rows [firstDataRow, endRow).
struct TableRange {
  int sheet = 0;
  std::optional<uint32_t> headerRow;  // none for a sheet without any cell
  uint32_t firstDataRow = 0, endRow = 0;
  uint16_t firstColumn = 0;
  uint16_t columnCount = 1;
};

// A worksheet's table: from its top-left-most cell with a value to the end
// of its used range (the recorded dimension or the last cell, whichever is
// further), blank rows inside included.
TableRange SheetRange(const WorkbookModel& model, int sheet);

// A defined name's table: its range, cut to its sheet's used range (a name
// of whole columns would otherwise span a million rows). Nothing when the
// name refers to no range of a worksheet.
std::optional<TableRange> NameRange(const WorkbookModel& model, const DefinedName& name);

// What a column's values are taken as.
enum class ColumnType : uint8_t { Number, Currency, Date, Text, Memo, Boolean };

// The column names from the header row: "." becomes "#" and the other
// characters a name may not hold are replaced, leading blanks dropped, a
// blank header becomes F<n> (n from 1 at the table's first column), and a
// name already taken gets a number appended.
std::vector<std::string> ColumnNames(const WorkbookModel& model, const TableRange& range);

// The type that most of the first eight data rows hold (ties go to number,
// currency, date, text, Boolean in that order); memo when one of the sampled
// texts is longer than 255 characters; text when no sampled row holds a value.
ColumnType GuessColumnType(const WorkbookModel& model, const TableRange& range, uint16_t column);

}  // namespace zelvik::ado::excel
