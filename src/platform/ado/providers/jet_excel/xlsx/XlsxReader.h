#pragma once

#include <string>

#include "platform/ado/providers/jet_excel/WorkbookLimits.h"
#include "platform/ado/providers/jet_excel/WorkbookSink.h"

namespace zelvik::ado::excel {

// Reads an .xlsx workbook (a ZIP package of XML parts) into the sink: every
// sheet in tab order, then the defined names, then each worksheet's cells.
// Parts stream through the parser; none is inflated whole. A file that is no
// such package, or whose parts are missing or damaged, fails with an Error
// naming the file and why; one that needs more than the limits allow fails
// as too large.
void ReadXlsxWorkbook(const std::string& path, WorkbookSink& sink,
                      const WorkbookLimits& limits = {});

}  // namespace zelvik::ado::excel
