#pragma once

#include <ostream>
#include <string>

#include "zelvik/Describe.h"

namespace zelvik::tool {

// What `describe` says of a run besides the configuration it writes.

// One line for each change: "fact 'Orders', field 'Freight': length '12,2' -> '10,2'".
void PrintChanges(std::ostream& err, const DescribeReport& report);
// One line for each table, sheet or column left out, and why.
void PrintLeftOut(std::ostream& err, const DescribeReport& report);
// {"version", "written": FILE or null, "tables", "columns", "complete",
//  "leftOut": [{"table", "column", "reason"}], "changes": [{"fact", "field",
//  "change", "from", "to"}]}.
void PrintDescribeJson(std::ostream& out, const DescribeReport& report, const std::string& written);

}  // namespace zelvik::tool
