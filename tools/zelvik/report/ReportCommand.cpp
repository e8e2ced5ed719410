// `zelvik report`: one report from the JSON reports of runs, such as the
// shards of one run that machines ran apart.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/zelvik/Command.h"
#include "tools/zelvik/ReportOutput.h"
#include "tools/zelvik/report/RunDocument.h"

namespace zelvik::tool {
namespace {

constexpr const char* kCommand = "zelvik report";

constexpr OptionSpec kOptions[] = {{"format", true}, {"output", true, 'o'}, kHelpOption};

constexpr const char* kReportHelp =
    "usage: zelvik report RESULT.json... [--format text|json|junit|html] [--output FILE]\n"
    "Merges the JSON reports of `zelvik run` (the shards of one run) into one report.\n"
    "A check that no report holds although the run planned it counts as not completed;\n"
    "a check in two reports is refused.\n"
    "  --format FORMAT       text (the default), json, junit or html\n"
    "  -o, --output FILE     the report goes to FILE instead of standard output; FILE\n"
    "                        is replaced whole once the report is complete\n"
    "Exit status: that of the merged run (see `zelvik run --help`); 2 when a report\n"
    "cannot be read, 64 bad usage.\n";

}  // namespace

int RunReport(Arguments args) {
  size_t files = 0;
  while (files < args.size() && !args[files].starts_with("-")) ++files;
  const Options options = ParseOptions(args.subspan(files), kOptions);
  if (options.Has("help")) {
    std::cout << kReportHelp;
    return 0;
  }
  if (files == 0) throw UsageError("name one JSON report of `zelvik run` or more, first");
  const std::string format = options.OneOf("format", {"text", "json", "junit", "html"});
  ReportOutput output(options.Find("output"), kCommand);
  try {
    std::vector<Json> documents;
    for (size_t i = 0; i < files; ++i) {
      std::ifstream in(args[i], std::ios::binary);
      if (!in) throw Error(errc::Fail, "cannot read " + args[i], "zelvik");
      try {
        documents.push_back(Json::parse(in));
      } catch (const Json::exception& error) {
        throw Error(errc::InvalidArgument, args[i] + " is no JSON document: " + error.what(),
                    "zelvik");
      }
    }
    const Json merged = MergeRunDocuments(documents);
    PrintRun(output.Stream(), format, merged);
    return output.Deliver(RunExitStatus(merged));
  } catch (const Error& error) {
    std::cerr << kCommand << ": " << error.what() << "\n";
    return kExitError;
  } catch (const Json::exception& error) {
    std::cerr << kCommand << ": not the JSON document of `zelvik run`: " << error.what() << "\n";
    return kExitError;
  }
}

}  // namespace zelvik::tool
