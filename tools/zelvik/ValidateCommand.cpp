// `zelvik validate`: runs a ValidateDataSource alone on one source and
// prints what it found.
#include <iostream>
#include <string>

#include "hostkit/RunNotes.h"
#include "tools/zelvik/Command.h"
#include "tools/zelvik/Output.h"
#include "tools/zelvik/ProgressLine.h"
#include "tools/zelvik/ReportOutput.h"
#include "tools/zelvik/SourceOptions.h"
#include "tools/zelvik/VerboseLog.h"
#include "zelvik/Error.h"
#include "zelvik/SourceDescription.h"
#include "zelvik/ValidateDataSource.h"

namespace zelvik::tool {
namespace {

constexpr const char* kCommand = "zelvik validate";

constexpr OptionSpec kOptions[] = {
    {"source", true},     {"source-file", true}, {"type", true},   {"lang", true},
    {"system-dir", true}, kRegistryDirOption,    {"format", true}, {"output", true, 'o'},
    kQuietOption,         kVerboseOption,        kHelpOption,
};

constexpr const char* kValidateHelp =
    "usage: zelvik validate (--source SOURCECONN | --source-file FILE) --type N\n"
    "                       [--lang ID] [--system-dir DIR] [--registry-dir DIR]\n"
    "                       [--format text|json|xml|junit|html] [--output FILE]\n"
    "                       [--quiet | --verbose]\n"
    "Checks one source against ETLConfig.xml in the system directory and prints the\n"
    "error records, without the provider probe and without a result database.\n"
    "  --source SOURCECONN   the source description, e.g. \"Source;Data Source=/data/a.mdb\";\n"
    "                        --source-file FILE reads it from the first line of FILE,\n"
    "                        and ZELVIK_SOURCE holds it when neither is given\n"
    "  --type N              0 SQL Server, 1 desktop database file, 2 workbook\n"
    "  --lang ID             the language identifier the check is given; where the\n"
    "                        catalogue ID.txt is installed (en-US), the texts as well\n"
    "  --system-dir DIR      where ETLConfig.xml is (ZELVIK_SYSTEM_DIR, /etc/zelvik)\n"
    "  --registry-dir DIR    the registry (ZELVIK_REGISTRY_DIR, /var/lib/zelvik/registry)\n"
    "  --format FORMAT       text (the default), json, xml (the result document), junit\n"
    "                        or html\n"
    "  -o, --output FILE     the report goes to FILE instead of standard output; FILE\n"
    "                        is replaced whole once the report is complete\n"
    "  -q, --quiet           no progress line and no warnings on standard error\n"
    "  -v, --verbose         what is opened, which provider, how long each step took\n"
    "Exit status: 0 the source matches, 1 it differs from its configuration, 3 the\n"
    "check could not be completed (a setting, file or connection record), 2 the\n"
    "check failed with an error, 64 bad usage.\n";

}  // namespace

int RunValidate(Arguments args) {
  const Options options = ParseOptions(args, kOptions);
  if (options.Has("help")) {
    std::cout << kValidateHelp;
    return kExitTrue;
  }
  const auto [source, type, format, language] =
      ReadSourceOptions(options, {"text", "json", "xml", "junit", "html"}, kCommand);
  ReportOutput output(options.Find("output"), kCommand);

  Report report{
      "validate",
      false,
      {},
      true,
      SourceDescription(source, type).Masked(),
      type,
      "",
      hostkit::ReadConfiguration(CountsConfiguredTables(format) || options.Has("verbose")),
      0,
      {},
      {}};
  VerboseLog log(options.Has("verbose"), std::cerr, kCommand);
  if (log.Verbose()) {
    log.Note(
        hostkit::WhatIsOpened(SourceDescription(source, type), type, report.configuration, ""));
  }
  ProgressLine progress(options.Has("quiet") || options.Has("verbose"));
  try {
    ResultDocument document;
    ValidateDataSource validator;
    validator.InitializePara(source, std::to_string(type), language, document);
    report.verdict = validator.JudgeDataSourceAndTable();
    progress.Clear();
    log.Finish();
    report.seconds = log.Seconds();
    report.records = document.Records();
    report.exitStatus = ExitStatusOf(report.verdict, report.records);
    if (format == "xml") {
      output.Stream() << document.Xml();
    } else {
      PrintReport(output.Stream(), format, report);
    }
    return output.Deliver(report.exitStatus);
  } catch (const Error& error) {
    progress.Clear();
    std::cerr << kCommand << ": " << TerminalText(error.what()) << "\n";
    ExplainUnregistered(std::cerr, kCommand, error);
    PrintFailure(output.Stream(), format, "validate", error, "");
    return output.Deliver(kExitError);
  }
}

}  // namespace zelvik::tool
