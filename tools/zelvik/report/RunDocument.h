#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tools/zelvik/Output.h"

// The JSON document of a run over many sources, which `run` prints and
// `report` merges. Each check entry holds what `check` or `validate` printed
// for it alone ("report") beside how its process ended:
//   {"name", "command", "exit", "outcome", "seconds", "config", "tables",
//    "report" (null when the process left no document), "error", "messages"}
// and the document {"version", "run", "shard", "expected", "planned",
// "summary", "checks"} lists the checks by name. "expected" is what this
// document was meant to hold, "planned" every check of the run, over all
// shards; a check expected but absent makes the run incomplete.
namespace zelvik::tool {

using Json = nlohmann::ordered_json;

// "matches", "differs", "error" or "incomplete", for the exit status of a check.
std::string OutcomeOf(int exitStatus);

// The document of these checks, with its summary.
Json MakeRunDocument(const std::string& runFile, const std::string& shard, std::vector<Json> checks,
                     const std::vector<std::string>& expected,
                     const std::vector<std::string>& planned);

// One document of several (shards of one run); a check found twice, or a
// document that is no run document, is a zelvik::Error.
Json MergeRunDocuments(const std::vector<Json>& documents);

// The worst exit status of the checks: 2 when one ended in an error, else 3
// when one could not be completed or is missing, else 1 when one differs, else 0.
int RunExitStatus(const Json& document);

// The check entry of a single `check` or `validate` command, and its
// one-check document, for the formats that show runs (html).
Json CheckEntryOf(const Report& report, int exitStatus);
Json FailedCheckEntry(const std::string& command, const Error& error, const std::string& detail);
Json SingleCheckDocument(Json check);

// A check entry as the one-source printers take it.
Report ReportOf(const Json& check);

// The document in `format`: text, json, junit or html.
void PrintRun(std::ostream& out, const std::string& format, const Json& document);

}  // namespace zelvik::tool
