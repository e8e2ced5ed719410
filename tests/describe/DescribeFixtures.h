#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace zelvik::test {

// An SQLite file with one table or view for each thing describe must get
// right: Prices (a column of each type class and of types without one),
// Holes (nulls, only empty texts, an empty text in a number column), the
// tables odd]name and 客户 表 (names to escape), LateNull (its one null in
// the last of 1200 rows) and the view Cheap.
std::filesystem::path CasesDatabase(const TempDir& dir);
// A workbook: "Late Start" (three empty rows before the header, a column
// with a blank cell), "O'Brien & <Co>" (names to escape, a Boolean column)
// and 客户 (a header only).
std::filesystem::path CasesWorkbook(const TempDir& dir);
// The demo's sales database (samples/demo/sales), made afresh.
std::filesystem::path DemoSalesDatabase(const TempDir& dir);
// Runs a Python script of the source tree with the path to write.
std::filesystem::path MadeByScript(const std::string& script, const std::filesystem::path& path);

// One field of a written configuration, as "sourcetype|isnull|length", or
// "comment: ..." for a column left out.
using WrittenFields = std::vector<std::pair<std::string, std::string>>;
// The facts of a configuration text by OuterSourcetable, in document order
// of their fields and comments; the facts' own left-out comments under "".
std::map<std::string, WrittenFields> WrittenFacts(const std::string& configuration);

}  // namespace zelvik::test
