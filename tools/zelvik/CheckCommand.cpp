// `zelvik check`: runs a whole check as a host would (the provider probe,
// the validation, the result write) and prints the records it stored, read
// back from the result table.
#include <iostream>
#include <map>
#include <string>

#include "entry/ZelvikDll.h"
#include "platform/gui/Backend.h"
#include "tools/zelvik/Command.h"
#include "tools/zelvik/Output.h"
#include "tools/zelvik/ProgressLine.h"
#include "tools/zelvik/ResultDatabase.h"
#include "zelvik/Error.h"

namespace zelvik::tool {
namespace {

constexpr const char* kHelp =
    "usage: zelvik check --result RCONN --source SOURCECONN --type N [--system-dir DIR]\n"
    "                    [--registry-dir DIR] [--show] [--format text|json] [--quiet]\n"
    "Checks one source against ETLConfig.xml in the system directory, stores the\n"
    "error records in Zelvik_ErrInfo of the result database RCONN (an SQLite file\n"
    "that does not exist yet is made with an empty table) and prints the rows\n"
    "stored. --show shows the windows and waits until they are closed. On a\n"
    "terminal a progress line shows on standard error unless --quiet.\n"
    "Exit status: 0 the source matches, 1 it differs from its configuration,\n"
    "3 the check could not be completed (a setting, file, connection or provider\n"
    "record, or the records were not stored), 2 the check failed with an error,\n"
    "64 bad usage.\n";

// The language passes on as the host's would; the texts are Chinese whatever it says.
constexpr const char* kLanguage = "zh-CN";

}  // namespace

int RunCheck(Arguments args) {
  auto options = ParseOptions(
      args, {"--result", "--source", "--type", "--format", "--system-dir", "--registry-dir"},
      {"--show", "--quiet", "--help"});
  if (options.contains("--help")) {
    std::cout << kHelp;
    return kExitTrue;
  }
  const std::string result = RequiredOption(options, "--result");
  const std::string source = RequiredOption(options, "--source");
  const int16_t type = SourceTypeOption(RequiredOption(options, "--type"));
  const std::string format = FormatOption(options, {"text", "json"});
  const bool json = format == "json";
  ApplyDirectoryOptions(options);

  ProgressLine progress(options.contains("--quiet"));
  auto object = MakeRef<entry::ZelvikDll>();
  bool verdict = false;
  try {
    CreateMissingSqliteResultDatabase(result);
    if (options.contains("--show")) {
      verdict = object->Zelvik(result, source, type, kLanguage);
      progress.Clear();
      gui::RunUntilNoFormVisible();
    } else {
      verdict = object->ZelvikNoShow(result, source, type, kLanguage);
    }
  } catch (const Error& error) {
    progress.Clear();
    // The error that ends a write whose database never opened says only
    // that the connection is not open; the write's own failure says why.
    const std::string& failure = object->ResultWriteFailure();
    const std::string cause = failure.empty() ? "" : "the result write failed: " + failure;
    std::cerr << "zelvik check: " << error.what() << "\n";
    if (!cause.empty()) std::cerr << "zelvik check: " << cause << "\n";
    ExplainUnregistered(std::cerr, "zelvik check", error);
    if (json) PrintJsonError(std::cout, error, cause);
    return kExitError;
  }
  progress.Clear();

  StoredRows stored = ReadStoredRows(result);
  auto records = MatchRunRecords(stored.rows, object->RunRecords());
  if (!stored.failure.empty()) {
    std::cerr << "zelvik check: cannot read the stored records back: " << stored.failure << "\n";
  } else if (!records) {
    std::cerr << "zelvik check: the result table does not hold this run's records"
              << (object->ResultWriteFailure().empty()
                      ? std::string()
                      : " (the result write failed: " + object->ResultWriteFailure() + ")")
              << "\n";
  }
  const std::vector<validator::ErrorRecord>& shown = records ? *records : stored.rows;
  if (json) {
    PrintJson(std::cout, verdict, shown, false);
  } else {
    PrintText(std::cout, verdict, shown);
  }
  if (!records && !verdict) return kExitIncomplete;
  return ExitStatusOf(verdict, shown);
}

}  // namespace zelvik::tool
