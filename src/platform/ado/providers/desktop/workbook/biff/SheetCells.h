#pragma once

#include <cstdint>
#include <span>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"
#include "platform/ado/providers/desktop/workbook/biff/WorkbookGlobals.h"

namespace zelvik::ado::excel::biff {

// What a quick pass over a sheet's records learns before any cell is decoded.
struct SheetSurvey {
  bool dialog = false;  // a dialog sheet, which BOUNDSHEET lists as a worksheet
  bool ordered = true;  // value cells come in row order, columns ascending
  bool hasRange = false;
  uint32_t lastRow = 0;     // used range: DIMENSIONS joined with every cell record,
  uint16_t lastColumn = 0;  // formatted blanks included
  uint64_t cells = 0;       // value cells, at most (a cell may be stored twice)
};

SheetSurvey SurveySheet(std::span<const uint8_t> stream, uint32_t offset, int biff);

// Hands the sheet's values to the sink in row order; cells stored out of
// order are buffered and sorted first, and of two records for one cell the
// later one counts.
void ReadSheetCells(const WorkbookGlobals& globals, std::span<const uint8_t> stream,
                    uint32_t offset, const SheetSurvey& survey, WorkbookSink& sink);

}  // namespace zelvik::ado::excel::biff
