#pragma once

#include <string>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"

namespace zelvik::ado::excel::xlsx {

// What each cell format (the cell's s attribute indexes cellXfs) shows a
// number as: a date, currency or a plain number.
std::vector<CellValue::Format> ReadCellFormats(const ZipPackage& package,
                                               const std::string& partName,
                                               const WorkbookLimits& limits);

// The kind of a number format: built-in ids first, then the format code the
// file stores for it.
CellValue::Format FormatOf(int formatId, const std::string* code);

}  // namespace zelvik::ado::excel::xlsx
