#pragma once

#include <string>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"
#include "platform/ado/providers/desktop/workbook/xlsx/SharedStrings.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XlsxReader.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"

namespace zelvik::ado::excel::xlsx {

// What the cells of every sheet are read against.
struct CellContext {
  const SharedStrings* strings = nullptr;
  const std::vector<CellValue::Format>* formats = nullptr;  // by cell format index
  bool date1904 = false;
  uint64_t longestText = UINT64_MAX;  // a cell's value or inline text
  SheetParser parser = SheetParser::Scanner;
};

// Streams one worksheet part's dimension and cells into the sink (between
// the caller's BeginSheetCells and EndSheetCells). Cells without a value are
// left out; a formula cell gives its cached value. Where the scanner hands
// over to libxml2, the sink is told to forget the cells it had so far.
void ReadWorksheetPart(const ZipPackage& package, const std::string& partName,
                       const CellContext& context, WorkbookSink& sink);

// The serial day number (days since 1899-12-30, time as the fraction) of an
// ISO 8601 date and time such as "2021-03-04T05:06:07Z"; nothing when the
// text is no such date.
std::optional<double> ParseIsoDate(std::string_view text);

}  // namespace zelvik::ado::excel::xlsx
