#pragma once

#include <string>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"

namespace zelvik::ado::excel {

// Reads an .xls workbook (BIFF5 or BIFF8 in an OLE2 compound file) into the
// sink: every sheet, then every defined name, then each sheet's cells, as
// BeginSheetCells / SetDimension / AddCell... / EndSheetCells for every sheet
// in workbook order (chart, VB module and dialog sheets have no cells).
// Formula cells carry their cached result. Any file that cannot be read,
// damaged ones included, fails with a zelvik::Error naming the file and why.
// Every sheet's records are walked before the first call of the sink, so a
// broken record structure fails before anything is delivered; a broken value
// (say, a reference to a missing shared string) can still fail midway.
void ReadBiffWorkbook(const std::string& path, WorkbookSink& sink);

}  // namespace zelvik::ado::excel
