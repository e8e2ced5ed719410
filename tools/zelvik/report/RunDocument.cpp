#include "tools/zelvik/report/RunDocument.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/zelvik/report/RunFormats.h"
#include "zelvik/Version.h"

namespace zelvik::tool {
namespace {

const Json kNoChecks = Json::array();

std::vector<std::string> Names(const Json& list) {
  std::vector<std::string> names;
  for (const Json& name : list) names.push_back(name.get<std::string>());
  return names;
}

Json SummaryOf(const Json& checks, const std::vector<std::string>& expected) {
  std::map<std::string, size_t> outcomes = {
      {"matches", 0}, {"differs", 0}, {"incomplete", 0}, {"error", 0}};
  std::map<std::string, size_t> records;
  std::set<std::string> present;
  for (const Json& check : checks) {
    present.insert(check["name"].get<std::string>());
    ++outcomes[check["outcome"].get<std::string>()];
    const auto report = check.find("report");
    if (report == check.end() || !report->is_object() || !report->contains("errors")) continue;
    for (const Json& record : (*report)["errors"]) {
      if (record.is_object() && record.contains("Type") && record["Type"].is_string()) {
        ++records[record["Type"].get<std::string>()];
      }
    }
  }
  Json missing = Json::array();
  for (const std::string& name : expected) {
    if (!present.contains(name)) missing.push_back(name);
  }
  int exit = kExitTrue;
  if (outcomes["error"] > 0) {
    exit = kExitError;
  } else if (outcomes["incomplete"] > 0 || !missing.empty()) {
    exit = kExitIncomplete;
  } else if (outcomes["differs"] > 0) {
    exit = kExitDiffers;
  }
  return {{"checks", checks.size()},
          {"outcomes", outcomes},
          {"missing", missing},
          {"records", records},
          {"exit", exit}};
}

}  // namespace

std::string OutcomeOf(int exitStatus) {
  switch (exitStatus) {
    case kExitTrue:
      return "matches";
    case kExitDiffers:
      return "differs";
    case kExitIncomplete:
      return "incomplete";
    default:
      return "error";
  }
}

Json MakeRunDocument(const std::string& runFile, const std::string& shard, std::vector<Json> checks,
                     const std::vector<std::string>& expected,
                     const std::vector<std::string>& planned) {
  std::ranges::sort(checks, {}, [](const Json& check) { return check["name"].get<std::string>(); });
  Json list = Json::array();
  for (Json& check : checks) list.push_back(std::move(check));
  std::vector<std::string> sortedExpected = expected;
  std::vector<std::string> sortedPlanned = planned;
  std::ranges::sort(sortedExpected);
  std::ranges::sort(sortedPlanned);
  Json document = Json::object();
  document["version"] = Version();
  document["run"] = runFile;
  if (!shard.empty()) document["shard"] = shard;
  document["expected"] = sortedExpected;
  document["planned"] = sortedPlanned;
  document["summary"] = SummaryOf(list, sortedExpected);
  document["checks"] = std::move(list);
  return document;
}

Json MergeRunDocuments(const std::vector<Json>& documents) {
  std::vector<Json> checks;
  std::set<std::string> names;
  std::set<std::string> planned;
  std::string runFile;
  for (const Json& document : documents) {
    if (!document.is_object() || !document.contains("checks") || !document["checks"].is_array() ||
        !document.contains("planned")) {
      throw Error(errc::InvalidArgument, "not the JSON document of `zelvik run`", "zelvik");
    }
    if (runFile.empty()) runFile = document.value("run", "");
    for (const std::string& name : Names(document["planned"])) planned.insert(name);
    for (const Json& check : document["checks"]) {
      // Reading a key a JSON object lacks is undefined: a check is taken
      // only with the fields the summary reads.
      const auto isText = [&check](const char* key) {
        return check.contains(key) && check[key].is_string();
      };
      if (!check.is_object() || !isText("name") || !isText("outcome")) {
        throw Error(errc::InvalidArgument, "not the JSON document of `zelvik run`", "zelvik");
      }
      const std::string name = check["name"].get<std::string>();
      if (!names.insert(name).second) {
        throw Error(errc::InvalidArgument,
                    "the check '" + name + "' is in two of the documents (shards overlap)",
                    "zelvik");
      }
      checks.push_back(check);
    }
  }
  const std::vector<std::string> all(planned.begin(), planned.end());
  return MakeRunDocument(runFile, "", std::move(checks), all, all);
}

int RunExitStatus(const Json& document) { return document["summary"]["exit"].get<int>(); }

Json CheckEntryOf(const Report& report, int exitStatus) {
  Json tables = nullptr;
  if (report.configuration.tables) {
    tables = Json::array();
    for (const hostkit::ConfiguredTable& table : *report.configuration.tables) {
      tables.push_back({{"name", table.name}, {"columns", table.columns}});
    }
  }
  return {{"name", report.source},     {"command", report.command},
          {"exit", exitStatus},        {"outcome", OutcomeOf(exitStatus)},
          {"seconds", report.seconds}, {"config", report.configuration.path},
          {"tables", tables},          {"report", ReportJson(report)}};
}

Json FailedCheckEntry(const std::string& command, const Error& error, const std::string& detail) {
  return {{"name", command},    {"command", command},
          {"exit", kExitError}, {"outcome", "error"},
          {"seconds", 0},       {"config", ""},
          {"tables", nullptr},  {"report", FailureJson(error, detail)}};
}

Json SingleCheckDocument(Json check) {
  const std::vector<std::string> names = {check["name"].get<std::string>()};
  std::vector<Json> checks;
  checks.push_back(std::move(check));
  return MakeRunDocument("", "", std::move(checks), names, names);
}

Report ReportOf(const Json& check) {
  Report report;
  report.command = check.value("command", "check");
  report.withErrId = report.command == "validate";
  report.seconds = check.value("seconds", 0.0);
  report.exitStatus = check.value("exit", kExitError);
  report.configuration.path = check.value("config", "");
  if (check.contains("tables") && check["tables"].is_array()) {
    std::vector<hostkit::ConfiguredTable> tables;
    for (const Json& table : check["tables"]) {
      tables.push_back({table["name"].get<std::string>(), Names(table["columns"])});
    }
    report.configuration.tables = std::move(tables);
  }
  const Json& printed = check["report"];
  if (!printed.is_object()) return report;
  report.verdict =
      printed.value("verdict", Json(false)).is_boolean() && printed["verdict"].get<bool>();
  report.source = printed.value("source", "");
  report.type = printed.value("type", static_cast<int16_t>(0));
  report.result = printed.value("result", "");
  for (const Json& record : printed.value("errors", kNoChecks)) {
    report.records.push_back({record.value("ErrID", ""), record.value("Type", ""),
                              record.value("TypeValue", ""), record.value("TableName", ""),
                              record.value("ColumnName", ""), record.value("ErrInfo", ""),
                              record.value("Detail", "")});
  }
  return report;
}

void PrintRun(std::ostream& out, const std::string& format, const Json& document) {
  if (format == "json") {
    out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else if (format == "junit") {
    PrintRunJunit(out, document);
  } else if (format == "html") {
    PrintRunHtml(out, document);
  } else {
    PrintRunText(out, document);
  }
}

}  // namespace zelvik::tool
