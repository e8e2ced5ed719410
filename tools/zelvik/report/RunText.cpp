// The text and JUnit forms of a run document.
#include <string>
#include <vector>

#include "tools/zelvik/report/RunFormats.h"

namespace zelvik::tool {
namespace {

bool HasRecords(const Json& check) {
  const Json& report = check["report"];
  return report.is_object() && report.contains("errors");
}

std::string Joined(const Json& names) {
  std::string text;
  for (const Json& name : names) text += (text.empty() ? "" : ", ") + name.get<std::string>();
  return text;
}

}  // namespace

std::string CheckErrorText(const Json& check) {
  if (check.contains("error")) return check["error"].get<std::string>();
  const Json& report = check["report"];
  if (report.is_object() && report.contains("error")) {
    std::string text = report["error"].value("description", "");
    const std::string detail = report["error"].value("detail", "");
    return detail.empty() ? text : text + " (" + detail + ")";
  }
  return "";
}

void PrintRunText(std::ostream& out, const Json& document) {
  for (const Json& check : document["checks"]) {
    const int exit = check["exit"].get<int>();
    out << "== " << check["name"].get<std::string>() << " (" << check["command"].get<std::string>()
        << "): " << check["outcome"].get<std::string>() << ", exit status " << exit << "\n";
    if (HasRecords(check)) PrintText(out, ReportOf(check));
    const std::string error = CheckErrorText(check);
    if (!error.empty()) out << "error: " << error << "\n";
  }
  const Json& summary = document["summary"];
  const Json& outcomes = summary["outcomes"];
  out << "run: " << summary["checks"].get<size_t>() << " checks: " << outcomes["matches"]
      << " match, " << outcomes["differs"] << " differ, " << outcomes["incomplete"]
      << " incomplete, " << outcomes["error"] << " ended in an error";
  if (!summary["missing"].empty()) out << "; missing: " << Joined(summary["missing"]);
  out << "; exit status " << summary["exit"] << "\n";
}

void PrintRunJunit(std::ostream& out, const Json& document) {
  std::vector<JunitSuite> suites;
  for (const Json& check : document["checks"]) {
    const std::string name = check["name"].get<std::string>();
    if (HasRecords(check)) {
      suites.push_back(JunitSuiteOf(ReportOf(check), name));
    } else {
      suites.push_back(
          JunitErrorSuite(name, name, "error", CheckErrorText(check), check.value("messages", "")));
    }
  }
  for (const Json& name : document["summary"]["missing"]) {
    suites.push_back(JunitErrorSuite(name.get<std::string>(), name.get<std::string>(), "missing",
                                     "no document of the run holds this check", ""));
  }
  PrintJunitSuites(out, suites);
}

}  // namespace zelvik::tool
