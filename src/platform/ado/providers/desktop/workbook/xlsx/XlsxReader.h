#pragma once

#include <cstdint>
#include <string>

#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"

namespace zelvik::ado::excel {

// How worksheet parts are read: by the scanner made for them, with libxml2
// for what it does not recognise (the default); by the scanner alone, failing
// where it would hand over; or by libxml2 alone. Every file reads the same
// whichever is used: the other two are there for tests that show it.
enum class SheetParser : uint8_t { Scanner, ScannerOnly, Libxml };

// Reads an .xlsx workbook (a ZIP package of XML parts) into the sink: every
// sheet in tab order, then the defined names, then each worksheet's cells.
// Parts stream through the parser; none is inflated whole. A file that is no
// such package, or whose parts are missing or damaged, fails with an Error
// naming the file and why; one that needs more than the limits allow fails
// as too large.
void ReadXlsxWorkbook(const std::string& path, WorkbookSink& sink,
                      const WorkbookLimits& limits = {}, SheetParser parser = SheetParser::Scanner);

}  // namespace zelvik::ado::excel
