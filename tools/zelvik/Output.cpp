#include "tools/zelvik/Output.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "tools/zelvik/Command.h"
#include "tools/zelvik/report/RunDocument.h"
#include "zelvik/Version.h"

namespace zelvik::tool {
namespace {

using Json = nlohmann::ordered_json;

Json RecordJson(const ErrorRecord& record, bool withErrId) {
  Json json = Json::object();
  if (withErrId) json["ErrID"] = record.errId;
  json["Type"] = record.type;
  json["TypeValue"] = record.typeValue;
  json["TableName"] = record.tableName;
  json["ColumnName"] = record.columnName;
  json["ErrInfo"] = record.errInfo;
  if (!record.detail.empty()) json["Detail"] = record.detail;
  return json;
}

Json SummaryJson(const Report& report) {
  Json summary = Json::object();
  if (report.configuration.tables) {
    size_t columns = 0;
    for (const hostkit::ConfiguredTable& table : *report.configuration.tables) {
      columns += table.columns.size();
    }
    summary["facts"] = report.configuration.tables->size();
    summary["columns"] = columns;
  } else {
    summary["facts"] = nullptr;
    summary["columns"] = nullptr;
  }
  std::map<std::string, size_t> byType;
  for (const ErrorRecord& record : report.records) ++byType[record.type];
  summary["records"] = byType;
  summary["seconds"] = report.seconds;
  return summary;
}

void Write(std::ostream& out, const Json& json) {
  out << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace

int ExitStatusOf(bool verdict, const std::vector<ErrorRecord>& records) {
  if (verdict) return kExitTrue;
  const bool onlyDiffers =
      !records.empty() && std::ranges::all_of(records, [](const ErrorRecord& record) {
        return record.type == "T" || record.type == "C";
      });
  return onlyDiffers ? kExitDiffers : kExitIncomplete;
}

std::string TerminalText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    auto byte = static_cast<unsigned char>(c);
    // U+0080 to U+009F in UTF-8: the C1 controls, which a terminal obeys too.
    const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                    (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
    if (c1) byte = static_cast<unsigned char>(text[++i]);
    if (!c1 && byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    }
  }
  return out;
}

void PrintText(std::ostream& out, const Report& report) {
  const auto print = [&](const ErrorRecord& record) {
    out << "[" << TerminalText(record.type)
        << (record.typeValue.empty() ? "" : " " + TerminalText(record.typeValue)) << "] ";
    if (!record.tableName.empty()) {
      out << TerminalText(record.tableName)
          << (record.columnName.empty() ? "" : "." + TerminalText(record.columnName)) << ": ";
    }
    out << TerminalText(record.errInfo) << "\n";
    if (!record.detail.empty()) out << "    " << TerminalText(record.detail) << "\n";
  };
  for (const ErrorRecord& record : report.records) print(record);
  if (!report.notStored.empty()) {
    out << "not stored: " << TerminalText(report.notStored) << "\n";
    if (!report.rowsReadBack.empty()) out << "rows read back from Zelvik_ErrInfo instead:\n";
    for (const ErrorRecord& row : report.rowsReadBack) print(row);
  }
  out << "verdict: " << (report.verdict ? "True" : "False") << "\n";
}

Json ReportJson(const Report& report) {
  Json json = Json::object();
  json["version"] = Version();
  json["verdict"] = report.verdict;
  json["source"] = report.source;
  json["type"] = report.type;
  if (!report.result.empty()) json["result"] = report.result;
  json["configuration"] = report.configuration.path;
  json["summary"] = SummaryJson(report);
  Json errors = Json::array();
  for (const ErrorRecord& record : report.records) {
    errors.push_back(RecordJson(record, report.withErrId));
  }
  json["errors"] = std::move(errors);
  if (!report.notStored.empty()) {
    json["notStored"] = report.notStored;
    if (!report.rowsReadBack.empty()) {
      Json rows = Json::array();
      for (const ErrorRecord& row : report.rowsReadBack) rows.push_back(RecordJson(row, false));
      json["rowsReadBack"] = std::move(rows);
    }
  }
  return json;
}

void PrintJson(std::ostream& out, const Report& report) { Write(out, ReportJson(report)); }

Json FailureJson(const Error& error, const std::string& detail) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<uint32_t>(error.Number()));
  Json failure = {{"number", error.Number()}, {"hex", hex}, {"description", error.Description()}};
  if (!detail.empty()) failure["detail"] = detail;
  return {{"version", Version()}, {"verdict", nullptr}, {"error", failure}};
}

void PrintJsonError(std::ostream& out, const Error& error, const std::string& detail) {
  Write(out, FailureJson(error, detail));
}

void PrintReport(std::ostream& out, const std::string& format, const Report& report) {
  if (format == "json") {
    PrintJson(out, report);
  } else if (format == "junit") {
    PrintJunit(out, report);
  } else if (format == "html") {
    PrintRun(out, format, SingleCheckDocument(CheckEntryOf(report, report.exitStatus)));
  } else {
    PrintText(out, report);
  }
}

bool CountsConfiguredTables(const std::string& format) {
  return format == "json" || format == "junit" || format == "html";
}

void PrintFailure(std::ostream& out, const std::string& format, const std::string& command,
                  const Error& error, const std::string& detail) {
  if (format == "json") PrintJsonError(out, error, detail);
  if (format == "junit") PrintJunitError(out, command, error, detail);
  if (format == "html") {
    PrintRun(out, format, SingleCheckDocument(FailedCheckEntry(command, error, detail)));
  }
}

int16_t SourceTypeOption(const std::string& text) {
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < -32768 || value > 32767) {
    throw UsageError("--type needs a whole number, not '" + text + "'");
  }
  return static_cast<int16_t>(value);
}

}  // namespace zelvik::tool
