// The JUnit report of `check` and `validate`, for CI servers that show
// test results: one test case per configured table or sheet and column.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/zelvik/Markup.h"
#include "tools/zelvik/Output.h"

namespace zelvik::tool {
namespace {

std::string Xml(const std::string& text) { return Escaped(text, Markup::Xml); }

struct TestCase {
  std::string className;
  std::string name;
  std::vector<const ErrorRecord*> records;
};

// The cases of the configuration, then one per record that none of them takes.
std::vector<TestCase> CasesOf(const Report& report) {
  std::vector<TestCase> cases;
  if (report.configuration.tables) {
    for (const hostkit::ConfiguredTable& table : *report.configuration.tables) {
      cases.push_back({table.name, "(table)", {}});
      for (const std::string& column : table.columns) cases.push_back({table.name, column, {}});
    }
  }
  for (const ErrorRecord& record : report.records) {
    const std::string name = record.type == "T"   ? "(table)"
                             : record.type == "C" ? record.columnName
                                                  : "";
    TestCase* taker = nullptr;
    for (TestCase& testCase : cases) {
      if (!name.empty() && testCase.className == record.tableName && testCase.name == name) {
        taker = &testCase;
        break;
      }
    }
    if (taker == nullptr) {
      cases.push_back({record.tableName.empty() ? report.command : record.tableName,
                       name.empty() ? "[" + record.type + " " + record.typeValue + "]" : name,
                       {}});
      taker = &cases.back();
    }
    taker->records.push_back(&record);
  }
  return cases;
}

// The record that kept a case without records of its own from being
// checked: one that ended the whole check (the provider, the connection,
// the configuration), or one of the case's table (a setting of it, or the
// table missing, for its columns); none when the case was checked.
const ErrorRecord* NotCheckedBecause(const TestCase& testCase, const Report& report) {
  for (const ErrorRecord& record : report.records) {
    if (record.type == "P" || (record.type == "S" && record.tableName.empty())) return &record;
  }
  for (const ErrorRecord& record : report.records) {
    if (record.tableName == testCase.className &&
        (record.type == "S" || (record.type == "T" && testCase.name != "(table)"))) {
      return &record;
    }
  }
  return nullptr;
}

std::string CountsText(const JunitSuite& suite) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", suite.seconds);
  return " tests=\"" + std::to_string(suite.tests) + "\" failures=\"" +
         std::to_string(suite.failures) + "\" errors=\"" + std::to_string(suite.errors) +
         "\" skipped=\"" + std::to_string(suite.skipped) + "\" time=\"" + time + "\"";
}

// `count` with its test suite element, whose cases and properties are given.
JunitSuite MakeSuite(const std::string& name, JunitSuite count, const std::string& properties,
                     const std::string& cases) {
  count.xml = "  <testsuite name=\"" + Xml(name) + "\"" + CountsText(count) + ">\n" + properties +
              cases + "  </testsuite>\n";
  return count;
}

std::string Property(const std::string& name, const std::string& value) {
  return "      <property name=\"" + name + "\" value=\"" + Xml(value) + "\"/>\n";
}

}  // namespace

JunitSuite JunitSuiteOf(const Report& report, const std::string& name) {
  JunitSuite count;
  count.seconds = report.seconds;
  std::string cases;
  const std::vector<TestCase> testCases = CasesOf(report);
  for (const TestCase& testCase : testCases) {
    cases += "    <testcase classname=\"" + Xml(testCase.className) + "\" name=\"" +
             Xml(testCase.name) + "\"";
    if (testCase.records.empty()) {
      const ErrorRecord* because = NotCheckedBecause(testCase, report);
      if (because == nullptr) {
        cases += "/>\n";
        continue;
      }
      ++count.skipped;
      cases += ">\n      <skipped message=\"not checked: [" + Xml(because->type) +
               (because->typeValue.empty() ? "" : " " + Xml(because->typeValue)) + "] " +
               Xml(because->errInfo) + "\"/>\n    </testcase>\n";
      continue;
    }
    cases += ">\n";
    for (const ErrorRecord* record : testCase.records) {
      const bool differs = record->type == "T" || record->type == "C";
      const char* element = differs ? "failure" : "error";
      ++(differs ? count.failures : count.errors);
      cases += std::string("      <") + element + " type=\"" + Xml(record->type) +
               (record->typeValue.empty() ? "" : " " + Xml(record->typeValue)) + "\" message=\"" +
               Xml(record->errInfo) + "\">" + Xml(record->detail) + "</" + element + ">\n";
    }
    cases += "    </testcase>\n";
  }
  count.tests = testCases.size();
  if (!report.notStored.empty()) {
    // The records above, not the rows the table holds: the run is not done.
    std::string rows;
    for (const ErrorRecord& row : report.rowsReadBack) {
      rows += "[" + row.type + "] " + row.tableName +
              (row.columnName.empty() ? "" : "." + row.columnName) + ": " + row.errInfo + "\n";
    }
    cases += "    <testcase classname=\"" + report.command +
             "\" name=\"(result table)\">\n      <error type=\"not stored\" message=\"" +
             Xml(report.notStored) + "\">" + Xml(rows) + "</error>\n    </testcase>\n";
    ++count.tests;
    ++count.errors;
  }
  std::string properties = "    <properties>\n" + Property("source", report.source) +
                           Property("type", std::to_string(report.type)) +
                           Property("configuration", report.configuration.path);
  if (!report.result.empty()) properties += Property("result", report.result);
  properties += Property("verdict", report.verdict ? "True" : "False") + "    </properties>\n";
  return MakeSuite(name, count, properties, cases);
}

JunitSuite JunitErrorSuite(const std::string& name, const std::string& caseName,
                           const std::string& type, const std::string& message,
                           const std::string& detail) {
  const std::string cases = "    <testcase classname=\"" + Xml(caseName) + "\" name=\"" +
                            Xml(caseName) + "\">\n      <error type=\"" + Xml(type) +
                            "\" message=\"" + Xml(message) + "\">" + Xml(detail) +
                            "</error>\n    </testcase>\n";
  JunitSuite count;
  count.tests = 1;
  count.errors = 1;
  return MakeSuite(name, count, "", cases);
}

void PrintJunitSuites(std::ostream& out, const std::vector<JunitSuite>& suites) {
  JunitSuite total;
  for (const JunitSuite& suite : suites) {
    total.tests += suite.tests;
    total.failures += suite.failures;
    total.errors += suite.errors;
    total.skipped += suite.skipped;
    total.seconds += suite.seconds;
  }
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<testsuites name=\"zelvik\"" << CountsText(total) << ">\n";
  for (const JunitSuite& suite : suites) out << suite.xml;
  out << "</testsuites>\n";
}

void PrintJunit(std::ostream& out, const Report& report) {
  PrintJunitSuites(out, {JunitSuiteOf(report, "zelvik " + report.command + " " + report.source)});
}

void PrintJunitError(std::ostream& out, const std::string& command, const Error& error,
                     const std::string& detail) {
  PrintJunitSuites(out,
                   {JunitErrorSuite("zelvik " + command, command, std::to_string(error.Number()),
                                    error.Description(), detail)});
}

}  // namespace zelvik::tool
