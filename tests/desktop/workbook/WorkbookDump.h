#pragma once

#include <string>

#include "desktop/workbook/biff/RecordingSink.h"

namespace zelvik::ado::excel::test {

// Everything a reader delivered (sheets, names, used ranges, every cell with
// its kind, format, number and text), one line each, so that two reads of a
// workbook can be compared whole and a difference shows where it lies.
std::string Dump(const RecordingSink& sink);

}  // namespace zelvik::ado::excel::test
