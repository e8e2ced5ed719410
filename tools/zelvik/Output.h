#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "hostkit/Configuration.h"
#include "zelvik/Error.h"
#include "zelvik/ResultDocument.h"

// What `check` and `validate` print, and the exit status they end with.
namespace zelvik::tool {

inline constexpr int kExitTrue = 0;
inline constexpr int kExitDiffers = 1;
inline constexpr int kExitError = 2;
inline constexpr int kExitIncomplete = 3;

// 1 when the source only differs from its configuration (at least one
// record, every one "T" or "C"), else 3; 0 for True.
int ExitStatusOf(bool verdict, const std::vector<ErrorRecord>& records);

// One check as the output formats show it. No text here holds a password.
struct Report {
  std::string command;  // "check" or "validate"
  bool verdict = false;
  std::vector<ErrorRecord> records;
  bool withErrId = false;  // validate shows the document's records, ErrID first
  std::string source;      // the source description, masked
  int16_t type = 0;
  std::string result;  // the result database, masked; empty for validate
  hostkit::Configuration configuration;
  double seconds = 0;  // how long the check took
  // check: why `records` (then the run's own) are not shown stored, and
  // the rows read back instead; both empty when the rows are the records.
  std::string notStored;
  std::vector<ErrorRecord> rowsReadBack;
  int exitStatus = 0;  // what the command ends with, which the html report shows
};

// For a terminal: control characters (an ESC in a table name, the C1
// controls U+0080 to U+009F) as JSON writes them ("\u001b", "\n"), the rest
// as it stands.
std::string TerminalText(const std::string& text);

// "[C] Orders.Region: <message>", the detail indented below it, why the
// records are not stored and the rows read back instead, then the verdict.
void PrintText(std::ostream& out, const Report& report);
// One JSON document: version, verdict, source, type, result, configuration,
// summary (facts, columns, records by Type, seconds) and the errors, each
// with its attributes and, when it has one, "Detail"; "notStored" and
// "rowsReadBack" when the errors are not the rows stored. Bytes that are no
// UTF-8 (a file name may hold any) become U+FFFD.
void PrintJson(std::ostream& out, const Report& report);
// {"version": ..., "verdict": null, "error": {"number": ..., "hex": "0x800A0E78",
// "description": ..., "detail": ...}}; the detail only when there is one.
void PrintJsonError(std::ostream& out, const Error& error, const std::string& detail);
// The documents that PrintJson and PrintJsonError print.
nlohmann::ordered_json ReportJson(const Report& report);
nlohmann::ordered_json FailureJson(const Error& error, const std::string& detail);
// A JUnit report: one test suite for the run, one test case per configured
// table or sheet and per configured column, a failure for each "T" and "C"
// record and an error for each other record, carrying its text and detail.
void PrintJunit(std::ostream& out, const Report& report);
void PrintJunitError(std::ostream& out, const std::string& command, const Error& error,
                     const std::string& detail);

// One test suite of a JUnit report, so that a run puts one per check in it.
struct JunitSuite {
  std::string xml;
  size_t tests = 0;
  size_t failures = 0;
  size_t errors = 0;
  size_t skipped = 0;
  double seconds = 0;
};
JunitSuite JunitSuiteOf(const Report& report, const std::string& name);
// A suite of one case that ended in an error.
JunitSuite JunitErrorSuite(const std::string& name, const std::string& caseName,
                           const std::string& type, const std::string& message,
                           const std::string& detail);
void PrintJunitSuites(std::ostream& out, const std::vector<JunitSuite>& suites);

// The report in `format` ("text", "json", "junit" or "html"), and a failure that
// ended the check as that format shows one (text shows none: it goes to
// standard error).
void PrintReport(std::ostream& out, const std::string& format, const Report& report);
void PrintFailure(std::ostream& out, const std::string& format, const std::string& command,
                  const Error& error, const std::string& detail);

// Whether the report in `format` counts the configured tables and columns
// (the JSON summary, the JUnit cases, the html configuration); the text
// report does not.
bool CountsConfiguredTables(const std::string& format);

// The type as the decimal text of a 16-bit integer, or a UsageError.
int16_t SourceTypeOption(const std::string& text);

}  // namespace zelvik::tool
