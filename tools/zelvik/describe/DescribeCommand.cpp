// `zelvik describe`: writes the configuration that describes a source as
// the checks see it, or updates one where the source contradicts it.
#include <iostream>
#include <string>
#include <vector>

#include "tools/zelvik/Command.h"
#include "tools/zelvik/Credentials.h"
#include "tools/zelvik/Output.h"
#include "tools/zelvik/ProgressLine.h"
#include "tools/zelvik/WholeFile.h"
#include "tools/zelvik/describe/DescribeOutput.h"
#include "zelvik/Describe.h"

namespace zelvik::tool {
namespace {

constexpr const char* kCommand = "zelvik describe";
// Far above any configuration; what the loader itself reads at most.
constexpr size_t kLargestConfiguration = 16 << 20;

constexpr OptionSpec kOptions[] = {
    {"source", true},   {"source-file", true}, {"type", true},   {"tables", true},
    {"nulls", true},    {"encoding", true},    {"update", true}, {"keep-missing", false},
    {"dry-run", false}, {"output", true},      {"format", true}, kQuietOption,
    kHelpOption,
};

constexpr const char* kDescribeHelp =
    "usage: zelvik describe (--source SOURCECONN | --source-file FILE) --type N\n"
    "                       [--tables NAME,...] [--nulls data|allow]\n"
    "                       [--encoding utf-8|gb2312|gbk] [--output FILE]\n"
    "                       [--update FILE [--keep-missing] [--dry-run]]\n"
    "                       [--format text|json] [--quiet]\n"
    "Writes an ETLConfig.xml that describes the source as the checks see it, so that\n"
    "a check of the source against it finds nothing; with --update, changes an\n"
    "existing one only where the source contradicts it.\n"
    "  --source SOURCECONN   the source description, as for check; --source-file FILE\n"
    "                        reads it from the first line of FILE, ZELVIK_SOURCE holds\n"
    "                        it when neither is given\n"
    "  --type N              0 SQL Server, 1 desktop database file, 2 workbook\n"
    "  --tables NAME,...     only these tables or sheets (names without ','), in this\n"
    "                        order; every one by default\n"
    "  --nulls RULE          data (the default): isnull=\"0\" where a column holds no\n"
    "                        null nor, for text, an empty text; allow: isnull=\"1\"\n"
    "  --encoding NAME       of the file written: utf-8 (the default; with --update,\n"
    "                        the file's own), gb2312 or gbk\n"
    "  --output FILE         where the configuration goes: standard output by default,\n"
    "                        the updated file itself with --update\n"
    "  --update FILE         keeps FILE's facts, fields, comments and other attributes,\n"
    "                        and removes, adds or changes only what the source\n"
    "                        contradicts; each change is listed on standard error\n"
    "  --keep-missing        with --update: keeps the facts of tables that are gone\n"
    "  --dry-run             with --update: lists the changes and writes nothing\n"
    "  --format FORMAT       text (the default) or json: a summary on standard output\n"
    "  -q, --quiet           no progress line and no notes on standard error\n"
    "A file is written to a new file beside it and renamed over it, never in part.\n"
    "Exit status: 0 written (--dry-run: nothing to change), 1 --dry-run found\n"
    "changes, 3 the source or one of its tables could not be read (what could be\n"
    "read is written), 2 an error, 64 bad usage.\n";

std::vector<std::string> TableList(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t end; (end = text.find(',', start)) != std::string::npos; start = end + 1) {
    names.push_back(text.substr(start, end - start));
  }
  names.push_back(text.substr(start));
  for (const std::string& name : names) {
    if (name.empty()) throw UsageError("--tables holds an empty name");
  }
  return names;
}

DescribeOptions ReadOptions(const Options& options) {
  DescribeOptions describe;
  describe.source = ConnectionOption(options, "source", "ZELVIK_SOURCE", std::cerr, kCommand);
  describe.type = SourceTypeOption(options.Required("type"));
  if (describe.type < 0 || describe.type > 2) {
    throw UsageError("--type is 0 (SQL Server), 1 (a desktop database file) or 2 (a workbook)");
  }
  if (options.Has("tables")) {
    if (options.Has("update")) throw UsageError("--tables and --update exclude each other");
    describe.tables = TableList(*options.Find("tables"));
  }
  describe.allowNulls = options.OneOf("nulls", {"data", "allow"}) == "allow";
  if (options.Has("encoding")) {
    describe.encoding = options.OneOf("encoding", {"utf-8", "gb2312", "gbk"});
  }
  if (!options.Has("update") && (options.Has("keep-missing") || options.Has("dry-run"))) {
    throw UsageError("--keep-missing and --dry-run go with --update");
  }
  describe.keepMissing = options.Has("keep-missing");
  return describe;
}

}  // namespace

int RunDescribe(Arguments args) {
  const Options options = ParseOptions(args, kOptions);
  if (options.Has("help")) {
    std::cout << kDescribeHelp;
    return kExitTrue;
  }
  DescribeOptions describe = ReadOptions(options);
  const std::string format = options.OneOf("format", {"text", "json"});
  const std::optional<std::string> update = options.Find("update");
  const bool dryRun = options.Has("dry-run");
  std::string output = options.Find("output").value_or(update.value_or(""));
  if (output == "-") output.clear();
  if (format == "json" && output.empty() && !dryRun) {
    throw UsageError("--format json prints a summary: the configuration needs --output FILE");
  }
  const bool quiet = options.Has("quiet");
  try {
    if (update) {
      describe.update = ReadWholeFile(*update, kLargestConfiguration);
    }
    DescribeReport report;
    std::string text;
    {
      ProgressLine progress(quiet);
      try {
        text = DescribeSource(describe, &report);
      } catch (const Error& error) {
        progress.Clear();
        // The file named, so that a line and column can be found in it.
        if (update && error.Number() == errc::XmlParse) {
          throw Error(error.Number(), *update + ": " + error.what(), kCommand);
        }
        throw;
      }
    }
    PrintChanges(std::cerr, report);
    if (!quiet) PrintLeftOut(std::cerr, report);
    std::string written;
    if (!dryRun) {
      if (output.empty()) {
        std::cout << text << std::flush;
      } else {
        ReplaceFile(output, text);
        written = output;
      }
    }
    if (format == "json") PrintDescribeJson(std::cout, report, written);
    if (!report.complete) return kExitIncomplete;
    return dryRun && !report.changes.empty() ? kExitDiffers : kExitTrue;
  } catch (const SourceUnreadable& error) {
    std::cerr << kCommand << ": the source cannot be read: " << error.what() << "\n";
    if (format == "json") PrintJsonError(std::cout, error, "");
    return kExitIncomplete;
  } catch (const Error& error) {
    std::cerr << kCommand << ": " << error.what() << "\n";
    if (format == "json") PrintJsonError(std::cout, error, "");
    return kExitError;
  }
}

}  // namespace zelvik::tool
