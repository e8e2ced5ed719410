#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"

namespace zelvik::ado::excel::xlsx {

// Reads the first area of a defined name's formula ("Sheet1!$A$1:$C$9",
// "'My Sheet'!$B:$B", "Data!$3:$3") into `name`'s range. False when the
// formula is no reference to a range on a known sheet (a constant, an
// expression, "#REF!"); the name then has no range.
bool ReadNameRange(std::string_view formula, const std::vector<std::string>& sheetNames,
                   DefinedName& name);

}  // namespace zelvik::ado::excel::xlsx
