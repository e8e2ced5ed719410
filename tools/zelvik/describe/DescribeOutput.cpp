#include "tools/zelvik/describe/DescribeOutput.h"

#include <nlohmann/json.hpp>

#include "tools/zelvik/Output.h"
#include "zelvik/Version.h"

namespace zelvik::tool {

namespace {

using Json = nlohmann::ordered_json;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

void PrintChanges(std::ostream& err, const DescribeReport& report) {
  for (const ConfigurationChange& change : report.changes) {
    std::string line = "fact " + Quoted(change.fact);
    if (!change.field.empty()) line += ", field " + Quoted(change.field);
    line += ": " + change.what;
    if (change.what == "fact removed" || change.what == "field left out") {
      line += " (" + change.from + ")";
    } else if (change.what == "field removed") {
      line += " (the source has no such column)";
    } else if (change.what == "field added") {
      line += ": " + change.to;
    } else {
      line += " " + Quoted(change.from) + " -> " + Quoted(change.to);
    }
    // Names come from the source and may hold what a terminal obeys.
    err << TerminalText(line) << "\n";
  }
}

void PrintLeftOut(std::ostream& err, const DescribeReport& report) {
  for (const LeftOut& left : report.leftOut) {
    std::string line = "left out: " + left.table;
    if (!left.column.empty()) line += "." + left.column;
    err << TerminalText(line + ": " + left.reason) << "\n";
  }
}

void PrintDescribeJson(std::ostream& out, const DescribeReport& report,
                       const std::string& written) {
  Json leftOut = Json::array();
  for (const LeftOut& left : report.leftOut) {
    leftOut.push_back({{"table", left.table}, {"column", left.column}, {"reason", left.reason}});
  }
  Json changes = Json::array();
  for (const ConfigurationChange& change : report.changes) {
    changes.push_back({{"fact", change.fact},
                       {"field", change.field},
                       {"change", change.what},
                       {"from", change.from},
                       {"to", change.to}});
  }
  Json summary = {
      {"version", Version()},        {"written", written.empty() ? Json(nullptr) : Json(written)},
      {"tables", report.tables},     {"columns", report.columns},
      {"complete", report.complete}, {"leftOut", leftOut},
      {"changes", changes}};
  // Names from a file may hold any bytes.
  out << summary.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

}  // namespace zelvik::tool
