// `zelvik validate`: runs a ValidateDataSource alone on one source and
// prints what it found.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/xml/Document.h"
#include "tools/zelvik/Command.h"
#include "tools/zelvik/Output.h"
#include "tools/zelvik/ProgressLine.h"
#include "validator/ValidateDataSource.h"
#include "zelvik/Error.h"

namespace zelvik::tool {

namespace {

constexpr const char* kHelp =
    "usage: zelvik validate --source SOURCECONN --type N [--system-dir DIR]\n"
    "                       [--registry-dir DIR] [--format text|json|xml] [--quiet]\n"
    "Checks one source against ETLConfig.xml in the system directory and prints\n"
    "the error records. On a terminal a progress line shows on standard error\n"
    "unless --quiet. Exit status: 0 the source matches, 1 it differs from its\n"
    "configuration, 3 the check could not be completed (a setting, file or\n"
    "connection record), 2 the check failed with an error, 64 bad usage.\n";

}  // namespace

int RunValidate(Arguments args) {
  auto options =
      ParseOptions(args, {"--source", "--type", "--format", "--system-dir", "--registry-dir"},
                   {"--quiet", "--help"});
  if (options.contains("--help")) {
    std::cout << kHelp;
    return kExitTrue;
  }
  const std::string source = RequiredOption(options, "--source");
  const std::string type = std::to_string(SourceTypeOption(RequiredOption(options, "--type")));
  const std::string format = FormatOption(options, {"text", "json", "xml"});
  ApplyDirectoryOptions(options);
  ProgressLine progress(options.contains("--quiet"));
  try {
    auto document = MakeRef<xml::Document>();
    document->LoadXml("<root></root>");
    auto validator = MakeRef<validator::ValidateDataSource>();
    validator->InitializePara(source, type, "zh-CN", document);
    const bool verdict = validator->JudgeDataSourceAndTable();
    progress.Clear();
    const auto records = validator::ReadErrorRecords(*document, validator->RecordDetails());
    if (format == "xml") {
      std::cout << document->Xml();
    } else if (format == "json") {
      PrintJson(std::cout, verdict, records, true);
    } else {
      PrintText(std::cout, verdict, records);
    }
    return ExitStatusOf(verdict, records);
  } catch (const Error& error) {
    progress.Clear();
    std::cerr << "zelvik validate: " << error.what() << "\n";
    ExplainUnregistered(std::cerr, "zelvik validate", error);
    if (format == "json") PrintJsonError(std::cout, error, "");
    return kExitError;
  }
}

}  // namespace zelvik::tool
