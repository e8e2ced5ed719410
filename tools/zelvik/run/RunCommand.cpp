// `zelvik run`: the checks of a run file, each as `check` or `validate`
// would run it alone, in a process of its own, several at once.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "hostkit/Configuration.h"
#include "tools/zelvik/Command.h"
#include "tools/zelvik/ProgressLine.h"
#include "tools/zelvik/ReportOutput.h"
#include "tools/zelvik/report/RunDocument.h"
#include "tools/zelvik/run/CheckProcesses.h"
#include "tools/zelvik/run/RunFile.h"
#include "tools/zelvik/run/RunSelection.h"
#include "tools/zelvik/run/RunSignals.h"

namespace zelvik::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCommand = "zelvik run";
constexpr int kBadUsage = 64;
constexpr size_t kMostJobs = 1024;

constexpr OptionSpec kOptions[] = {
    {"jobs", true, 'j'},   {"shard", true}, {"only", true}, {"format", true},
    {"output", true, 'o'}, kQuietOption,    kHelpOption,
};

constexpr const char* kRunHelp =
    "usage: zelvik run RUNFILE.yaml [--jobs N] [--shard I/N] [--only NAME,...]\n"
    "                  [--format text|json|junit|html] [--output FILE] [--quiet]\n"
    "Runs the checks of a run file, each in a process of its own as `zelvik check`\n"
    "(a check with a result) or `zelvik validate` (one without) would run it alone,\n"
    "and prints one report over all of them. A run file with an unknown or doubled\n"
    "key, a missing field, a name given twice or two checks that store into the\n"
    "same result table is refused before anything runs.\n"
    "  -j, --jobs N          checks at once (default: the number of cores)\n"
    "  --shard I/N           only the Ith share of N (I from 0, as JOB_COMPLETION_INDEX),\n"
    "                        the same on every machine; `zelvik report` merges the\n"
    "                        shards' JSON reports\n"
    "  --only NAME,...       only these checks\n"
    "  --format FORMAT       text (the default), json, junit or html\n"
    "  -o, --output FILE     the report goes to FILE instead of standard output; FILE\n"
    "                        is replaced whole once the report is complete\n"
    "  -q, --quiet           no progress line\n"
    "Exit status: the worst of the checks: 2 one ended in an error (a crash and a\n"
    "timeout count as errors), else 3 one could not be completed, else 1 one\n"
    "differs from its configuration, else 0; 64 bad usage or a refused run file.\n"
    "SIGINT, SIGTERM or SIGHUP kills the running checks; the run then writes no\n"
    "report and ends by that signal.\n";

// A folder only this run may enter, removed with what it holds at the end.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zelvik-run.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      throw Error(errc::Fail, "cannot make a folder in " + pattern, "zelvik");
    }
    path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

size_t JobsOption(const Options& options) {
  const auto given = options.Find("jobs");
  if (!given) return std::max(1U, std::thread::hardware_concurrency());
  if (given->empty() || given->size() > 4 ||
      given->find_first_not_of("0123456789") != std::string::npos || std::stoul(*given) == 0 ||
      std::stoul(*given) > kMostJobs) {
    throw UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMostJobs) +
                     ", not '" + *given + "'");
  }
  return std::stoul(*given);
}

void AddConnection(CheckLaunch& launch, const RunFile& file, const ConnectionText& text,
                   const std::string& option, const std::string& variable) {
  if (text.from == ConnectionText::From::File) {
    launch.args.insert(launch.args.end(), {"--" + option + "-file", text.value});
  } else {
    launch.environment.emplace_back(variable, ResolveConnectionText(file, text));
  }
}

// The check's private system directory holds its configuration as
// ETLConfig.xml, the one name a check reads.
CheckLaunch LaunchOf(const RunFile& file, const RunFileCheck& check, const fs::path& folder) {
  CheckLaunch launch;
  launch.name = check.name;
  launch.command = check.result ? "check" : "validate";
  launch.timeoutSeconds = check.timeoutSeconds;
  launch.systemDir = folder;
  std::error_code error;
  fs::create_directory(folder, error);
  if (!error) fs::copy_file(check.config, folder / "ETLConfig.xml", error);
  if (error) {
    throw RunFileError(
        file.path.string(), check.configPlace,
        "cannot read the configuration " + check.config.string() + ": " + error.message());
  }
  launch.args = {"--type", std::to_string(check.type), "--system-dir", folder.string(), "--format",
                 "json"};
  if (check.language) launch.args.insert(launch.args.end(), {"--lang", *check.language});
  if (check.registryDir) {
    launch.args.insert(launch.args.end(), {"--registry-dir", *check.registryDir});
  }
  AddConnection(launch, file, check.source, "source", "ZELVIK_SOURCE");
  if (check.result) AddConnection(launch, file, *check.result, "result", "ZELVIK_RESULT");
  // Refused now rather than as the check's usage error later.
  ResolveConnectionText(file, check.source);

  const hostkit::Configuration configuration =
      hostkit::ReadConfigurationFile(check.config.string(), true);
  Json tables = nullptr;
  if (configuration.tables) {
    tables = Json::array();
    for (const hostkit::ConfiguredTable& table : *configuration.tables) {
      tables.push_back({{"name", table.name}, {"columns", table.columns}});
    }
  }
  launch.entry = {{"name", check.name},
                  {"command", launch.command},
                  {"exit", nullptr},
                  {"outcome", nullptr},
                  {"seconds", 0},
                  {"config", check.config.string()},
                  {"tables", std::move(tables)},
                  {"report", nullptr}};
  return launch;
}

// On a terminal: checks done of all, and the ones running.
RunProgress ProgressOf(bool quiet) {
  if (quiet || isatty(STDERR_FILENO) != 1) {
    return [](size_t, size_t, const std::vector<std::string>&) {};
  }
  return [](size_t done, size_t total, const std::vector<std::string>& running) {
    std::string line = "run: " + std::to_string(done) + " of " + std::to_string(total) + " done";
    if (!running.empty()) {
      line += "; running:";
      for (const std::string& name : running) line += " " + name;
    }
    std::fprintf(stderr, "\r\033[K%s", CutToColumns(line, TerminalColumns()).c_str());
    if (done == total) std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
  };
}

int RunChecks(Arguments args, const RunSignals& signals) {
  if (args.empty() || args[0].starts_with("-")) {
    const Options options = ParseOptions(args, kOptions);
    if (options.Has("help")) {
      std::cout << kRunHelp;
      return 0;
    }
    throw UsageError("the run file comes first");
  }
  const Options options = ParseOptions(args.subspan(1), kOptions);
  if (options.Has("help")) {
    std::cout << kRunHelp;
    return 0;
  }
  const size_t jobs = JobsOption(options);
  const std::string format = options.OneOf("format", {"text", "json", "junit", "html"});
  ReportOutput output(options.Find("output"), kCommand);
  std::vector<CheckLaunch> launches;
  RunFile file;
  RunSelection selection;
  PrivateFolder folder;
  try {
    file = ReadRunFile(args[0]);
    selection =
        SelectChecks(file, options.Find("only").value_or(""), options.Find("shard").value_or(""));
    RefuseSharedResultTables(file, selection.selected);
    for (size_t i = 0; i < file.checks.size(); ++i) {
      if (!selection.selected[i]) continue;
      launches.push_back(LaunchOf(file, file.checks[i], folder.Path() / std::to_string(i)));
    }
  } catch (const RunFileError& error) {
    std::cerr << kCommand << ": " << error.what() << "\n";
    return kBadUsage;
  }
  if (launches.empty()) {
    std::cerr << kCommand << ": shard " << selection.shard << " holds no check\n";
  }
  try {
    std::vector<Json> entries =
        RunCheckProcesses(std::move(launches), jobs, signals, ProgressOf(options.Has("quiet")));
    const Json document = MakeRunDocument(file.path.string(), selection.shard, std::move(entries),
                                          selection.expected, selection.planned);
    signals.ThrowIfStopped();
    PrintRun(output.Stream(), format, document);
    return output.Deliver(RunExitStatus(document));
  } catch (const Error& error) {
    std::cerr << kCommand << ": " << error.what() << "\n";
    return kExitError;
  }
}

}  // namespace

int RunRun(Arguments args) {
  // Held from the start, so that the private folder goes whenever it stops.
  const RunSignals signals;
  try {
    return RunChecks(args, signals);
  } catch (const RunStopped& stop) {
    std::cerr << (isatty(STDERR_FILENO) == 1 ? "\r\033[K" : "") << kCommand << ": " << stop.what()
              << ": the running checks were ended, and no report was written\n";
    signals.EndBy(stop.Signal());
  }
}

}  // namespace zelvik::tool
