#include "WorkbookDump.h"

#include <cstdio>

namespace zelvik::ado::excel::test {

std::string Dump(const RecordingSink& sink) {
  std::string out;
  char line[128];
  for (const DefinedName& name : sink.names) {
    std::snprintf(line, sizeof line, " sheet %d on %d rows %u-%u columns %u-%u%s\n", name.sheet,
                  name.rangeSheet, name.firstRow, name.lastRow, name.firstColumn, name.lastColumn,
                  name.builtIn ? " built-in" : "");
    out += "name " + name.name + line;
  }
  for (const std::string& fault : sink.faults) out += "fault " + fault + "\n";
  for (const RecordedSheet& sheet : sink.sheets) {
    std::snprintf(line, sizeof line, " kind %d%s%s\n", static_cast<int>(sheet.info.kind),
                  sheet.info.visible ? "" : " hidden", sheet.ended ? "" : " unended");
    out += "sheet " + sheet.info.name + line;
    if (sheet.dimension) {
      std::snprintf(line, sizeof line, "dimension %u %u\n", sheet.dimension->first,
                    sheet.dimension->second);
      out += line;
    }
    for (const RecordedCell& cell : sheet.cells) {
      // %a keeps every bit of the number.
      std::snprintf(line, sizeof line, "%u %u kind %d format %d %a shared %u ", cell.row,
                    cell.column, static_cast<int>(cell.kind), static_cast<int>(cell.format),
                    cell.number, cell.sharedString);
      out += line + cell.text + "\n";
    }
  }
  return out;
}

}  // namespace zelvik::ado::excel::test
