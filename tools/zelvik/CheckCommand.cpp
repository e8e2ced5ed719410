// `zelvik check`: runs a whole check as a host would (the provider probe,
// the validation, the result write) and prints the records it stored, read
// back from the result table.
#include <iostream>
#include <string>

#include "hostkit/ResultDatabase.h"
#include "hostkit/RunNotes.h"
#include "tools/zelvik/Command.h"
#include "tools/zelvik/Credentials.h"
#include "tools/zelvik/Output.h"
#include "tools/zelvik/ProgressLine.h"
#include "tools/zelvik/ReportOutput.h"
#include "tools/zelvik/SourceOptions.h"
#include "tools/zelvik/VerboseLog.h"
#include "zelvik/CheckOutcome.h"
#include "zelvik/Error.h"
#include "zelvik/SourceDescription.h"
#include "zelvik/ZelvikDll.h"

namespace zelvik::tool {
namespace {

constexpr const char* kCommand = "zelvik check";

constexpr OptionSpec kOptions[] = {
    {"result", true},
    {"result-file", true},
    {"source", true},
    {"source-file", true},
    {"type", true},
    {"lang", true},
    {"system-dir", true},
    kRegistryDirOption,
    {"format", true},
    {"output", true, 'o'},
    {"show"},
    kQuietOption,
    kVerboseOption,
    kHelpOption,
};

constexpr const char* kCheckHelp =
    "usage: zelvik check (--result RCONN | --result-file FILE) (--source SOURCECONN |\n"
    "                    --source-file FILE) --type N [--lang ID] [--system-dir DIR]\n"
    "                    [--registry-dir DIR] [--show] [--format text|json|junit|html]\n"
    "                    [--output FILE] [--quiet | --verbose]\n"
    "Checks one source against ETLConfig.xml in the system directory, stores the\n"
    "error records in Zelvik_ErrInfo of the result database and prints the rows\n"
    "stored, with the cause of each record.\n"
    "  --result RCONN        the result database's connection string, e.g.\n"
    "                        \"Provider=SQLite;Data Source=/var/lib/etl/results.db\"; an\n"
    "                        SQLite file that does not exist yet is made with an empty\n"
    "                        Zelvik_ErrInfo. --result-file FILE reads it from the first\n"
    "                        line of FILE, and ZELVIK_RESULT holds it when neither is\n"
    "                        given, so that a password stays out of the process list\n"
    "  --source SOURCECONN   the source description, e.g. \"Source;Data Source=/data/a.mdb\";\n"
    "                        --source-file FILE and ZELVIK_SOURCE likewise\n"
    "  --type N              0 SQL Server, 1 desktop database file, 2 workbook\n"
    "  --lang ID             the language identifier the check is given; where the\n"
    "                        catalogue ID.txt is installed (en-US), the texts as well\n"
    "  --system-dir DIR      where ETLConfig.xml is (ZELVIK_SYSTEM_DIR, /etc/zelvik)\n"
    "  --registry-dir DIR    the registry (ZELVIK_REGISTRY_DIR, /var/lib/zelvik/registry)\n"
    "  --show                shows the windows and waits until they are closed\n"
    "  --format FORMAT       text (the default), json, junit or html\n"
    "  -o, --output FILE     the report goes to FILE instead of standard output; FILE\n"
    "                        is replaced whole once the report is complete\n"
    "  -q, --quiet           no progress line and no warnings on standard error\n"
    "  -v, --verbose         what is opened, which provider, how long each step took\n"
    "Exit status: 0 the source matches, 1 it differs from its configuration, both\n"
    "only when the rows read back are exactly this run's records; 3 the check could\n"
    "not be completed (a setting, file, connection or provider record, a failed\n"
    "write, rows not read back or not this run's), 2 the check failed with an\n"
    "error, 64 bad usage.\n";

}  // namespace

int RunCheck(Arguments args) {
  const Options options = ParseOptions(args, kOptions);
  if (options.Has("help")) {
    std::cout << kCheckHelp;
    return kExitTrue;
  }
  const std::string result =
      ConnectionOption(options, "result", "ZELVIK_RESULT", std::cerr, kCommand);
  const auto [source, type, format, language] =
      ReadSourceOptions(options, {"text", "json", "junit", "html"}, kCommand);
  ReportOutput output(options.Find("output"), kCommand);

  Report report{
      "check",
      false,
      {},
      false,
      SourceDescription(source, type).Masked(),
      type,
      MaskedConnectionString(result),
      hostkit::ReadConfiguration(CountsConfiguredTables(format) || options.Has("verbose")),
      0,
      {},
      {}};
  VerboseLog log(options.Has("verbose"), std::cerr, kCommand);
  if (log.Verbose()) {
    log.Note(
        hostkit::WhatIsOpened(SourceDescription(source, type), type, report.configuration, result));
  }
  ProgressLine progress(options.Has("quiet") || options.Has("verbose"));
  ZelvikDll check;
  try {
    hostkit::CreateMissingSqliteResultDatabase(result);
    if (options.Has("show")) {
      report.verdict = check.Zelvik(result, source, type, language);
      progress.Clear();
      WaitForWindows();
    } else {
      report.verdict = check.ZelvikNoShow(result, source, type, language);
    }
  } catch (const Error& error) {
    progress.Clear();
    // The error that ends a write whose database never opened says only
    // that the connection is not open; the write's own failure says why.
    const std::string failure = check.ResultWriteFailure();
    const std::string cause =
        failure.empty() ? ""
                        : "cannot store into the result database " + report.result + ": " + failure;
    if (!cause.empty()) std::cerr << kCommand << ": " << TerminalText(cause) << "\n";
    std::cerr << kCommand << ": " << (cause.empty() ? "" : "the library's error: ")
              << TerminalText(error.what()) << "\n";
    ExplainUnregistered(std::cerr, kCommand, error);
    PrintFailure(output.Stream(), format, "check", error, cause);
    return output.Deliver(kExitError);
  }
  progress.Clear();
  log.Finish();
  report.seconds = log.Seconds();

  const CheckOutcome outcome = ReadBackCheck(check, report.verdict, result);
  if (outcome.Stored()) {
    report.records = outcome.readBack.rows;
  } else {
    std::cerr << kCommand << ": " << TerminalText(outcome.notStored) << "\n";
    report.records = outcome.records;
    report.notStored = outcome.notStored;
    report.rowsReadBack = outcome.readBack.rows;
  }
  report.exitStatus = static_cast<int>(outcome.status);
  PrintReport(output.Stream(), format, report);
  return output.Deliver(report.exitStatus);
}

}  // namespace zelvik::tool
