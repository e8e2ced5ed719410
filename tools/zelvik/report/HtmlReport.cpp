// The html report of a run (or of one check): a summary first, then per
// source its verdict, exit status, configuration and records.
#include <map>
#include <set>
#include <string>

#include "tools/zelvik/Markup.h"
#include "tools/zelvik/report/HtmlAssets.h"
#include "tools/zelvik/report/RunFormats.h"

namespace zelvik::tool {
namespace {

constexpr const char* kOutcomes[] = {"matches", "differs", "incomplete", "error"};

std::string Html(const std::string& text) { return Escaped(text, Markup::Html); }

std::string Text(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return "";
  return object[key].get<std::string>();
}

std::string Fact(const std::string& name, const std::string& value, const std::string& cls = "") {
  return "<dt>" + name + "</dt><dd" + (cls.empty() ? "" : " class=\"" + cls + "\"") + ">" +
         Html(value) + "</dd>";
}

void PrintSummary(std::ostream& out, const Json& document) {
  const Json& summary = document["summary"];
  const int exit = summary["exit"].get<int>();
  out << "<section id=\"summary\"><h2>Summary</h2>\n<p class=\"exit " << OutcomeOf(exit)
      << "\" id=\"run-exit\" data-exit=\"" << exit << "\">Exit status " << exit << ": "
      << summary["checks"].get<size_t>() << " sources checked</p>\n"
      << "<ul class=\"counts\" id=\"outcomes\">";
  for (const char* outcome : kOutcomes) {
    out << "<li class=\"" << outcome << "\" data-outcome=\"" << outcome << "\"><b>"
        << summary["outcomes"].value(outcome, 0) << "</b>" << outcome << "</li>";
  }
  if (!summary["missing"].empty()) {
    out << "<li class=\"missing\" data-outcome=\"missing\"><b>" << summary["missing"].size()
        << "</b>missing</li>";
  }
  out << "</ul>\n<ul class=\"counts\" id=\"record-types\">";
  if (summary["records"].empty()) out << "<li class=\"none\">no records</li>";
  for (const auto& [type, count] : summary["records"].items()) {
    out << "<li data-type=\"" << Html(type) << "\"><b>" << count.get<size_t>() << "</b>"
        << Html(type) << " records</li>";
  }
  out << "</ul>\n";
  if (!summary["missing"].empty()) {
    out << "<p class=\"missing\" id=\"missing\">Planned but in no report:";
    for (const Json& name : summary["missing"]) out << " " << Html(name.get<std::string>());
    out << "</p>\n";
  }
  out << "</section>\n";
}

void PrintFilters(std::ostream& out, const Json& document) {
  std::set<std::string> types;
  for (const auto& [type, count] : document["summary"]["records"].items()) types.insert(type);
  out << "<form id=\"filters\" class=\"filters\" hidden onsubmit=\"return false\">"
      << "<label>Record type<select id=\"filter-type\"><option value=\"\">all</option>";
  for (const std::string& type : types) {
    out << "<option value=\"" << Html(type) << "\">" << Html(type) << "</option>";
  }
  out << "</select></label><label>Source<select id=\"filter-source\"><option "
         "value=\"\">all</option>";
  for (const Json& check : document["checks"]) {
    const std::string name = Html(check["name"].get<std::string>());
    out << "<option value=\"" << name << "\">" << name << "</option>";
  }
  out << "</select></label><label>Search<input type=\"search\" id=\"filter-search\" "
         "placeholder=\"table, column, text\"></label>"
      << "<output id=\"shown\"></output></form>\n";
}

void PrintRecord(std::ostream& out, const std::string& source, const Json& record) {
  const std::string type = Text(record, "Type");
  const std::string value = Text(record, "TypeValue");
  const std::string table = Text(record, "TableName");
  const std::string column = Text(record, "ColumnName");
  out << "<li class=\"record\" data-type=\"" << Html(type) << "\" data-source=\"" << Html(source)
      << "\" data-table=\"" << Html(table) << "\" data-column=\"" << Html(column) << "\">"
      << "<span class=\"kind\">" << Html(type) << (value.empty() ? "" : " " + Html(value))
      << "</span>";
  if (!table.empty()) {
    out << "<span class=\"place\">" << Html(table) << (column.empty() ? "" : "." + Html(column))
        << "</span>";
  }
  out << "<p class=\"message\">" << Html(Text(record, "ErrInfo")) << "</p>";
  if (!Text(record, "Detail").empty()) {
    out << "<p class=\"detail\">" << Html(Text(record, "Detail")) << "</p>";
  }
  out << "</li>\n";
}

void PrintSource(std::ostream& out, const Json& check) {
  const std::string name = check["name"].get<std::string>();
  const std::string outcome = check["outcome"].get<std::string>();
  const Json& report = check["report"];
  out << "<section class=\"source\" data-source=\"" << Html(name) << "\" data-outcome=\"" << outcome
      << "\" data-exit=\"" << check["exit"].get<int>() << "\">\n<h2>" << Html(name)
      << " <span class=\"" << outcome << "\">" << outcome << "</span></h2>\n<dl class=\"facts\">";
  std::string verdict = "none";
  if (report.is_object() && report.contains("verdict") && report["verdict"].is_boolean()) {
    verdict = report["verdict"].get<bool>() ? "True" : "False";
  }
  out << Fact("Verdict", verdict, "verdict")
      << Fact("Exit status", std::to_string(check["exit"].get<int>()), "exit-status")
      << Fact("Command", Text(check, "command"));
  if (!Text(report, "source").empty()) out << Fact("Source", Text(report, "source"));
  if (!Text(report, "result").empty()) out << Fact("Result", Text(report, "result"));
  out << Fact("Configuration", Text(check, "config"), "configuration");
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f s", check.value("seconds", 0.0));
  out << Fact("Time", seconds) << "</dl>\n";
  if (check.contains("tables") && check["tables"].is_array()) {
    out << "<ul class=\"tables\">";
    for (const Json& table : check["tables"]) {
      std::string columns;
      for (const Json& column : table["columns"]) {
        columns += (columns.empty() ? "" : ", ") + column.get<std::string>();
      }
      out << "<li>" << Html(table["name"].get<std::string>())
          << (columns.empty() ? "" : ": " + Html(columns)) << "</li>";
    }
    out << "</ul>\n";
  }
  const std::string error = CheckErrorText(check);
  if (!error.empty()) out << "<p class=\"failure\">" << Html(error) << "</p>\n";
  if (!Text(check, "messages").empty()) {
    out << "<p class=\"detail messages\">" << Html(Text(check, "messages")) << "</p>\n";
  }
  out << "<ol class=\"records\">\n";
  if (report.is_object() && report.contains("errors")) {
    for (const Json& record : report["errors"]) PrintRecord(out, name, record);
  }
  out << "</ol>\n</section>\n";
}

}  // namespace

void PrintRunHtml(std::ostream& out, const Json& given) {
  // Bytes that are no UTF-8 (a file name may hold any) become U+FFFD.
  const Json document =
      Json::parse(given.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  const std::string run = Text(document, "run");
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>Zelvik report" << (run.empty() ? "" : ": " + Html(run)) << "</title>\n"
      << "<style>" << kReportStyle << "</style>\n</head>\n<body>\n"
      << "<header><h1>Zelvik report</h1><p class=\"meta\">"
      << (run.empty() ? "" : Html(run) + " · ")
      << (document.contains("shard") ? "shard " + Html(Text(document, "shard")) + " · " : "")
      << "zelvik " << Html(Text(document, "version")) << "</p></header>\n";
  PrintSummary(out, document);
  PrintFilters(out, document);
  out << "<main>\n";
  for (const Json& check : document["checks"]) PrintSource(out, check);
  out << "</main>\n<script>" << kReportScript << "</script>\n</body>\n</html>\n";
}

}  // namespace zelvik::tool
