// The command-line host of the library.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zelvik/Command.h"
#include "tools/zelvik/Output.h"
#include "zelvik/Version.h"

namespace zelvik::tool {

// A subcommand is a function in its own file tools/zelvik/<Name>Command.cpp
// or in a folder below (the build picks the file up): declare it here and
// add its row to the table.
int RunCheck(Arguments args);
int RunDescribe(Arguments args);
int RunRegister(Arguments args);
int RunReport(Arguments args);
int RunRun(Arguments args);
int RunUnregister(Arguments args);
int RunValidate(Arguments args);

namespace {

struct Subcommand {
  std::string_view name;
  std::string_view usage;
  int (*run)(Arguments args);
};

constexpr Subcommand kSubcommands[] = {
    {"check",
     "check (--result RCONN | --result-file FILE) (--source SOURCECONN | --source-file FILE)\n"
     "               --type N [--lang ID] [--system-dir DIR] [--registry-dir DIR] [--show]\n"
     "               [--format text|json|junit|html] [--output FILE] [--quiet | --verbose]",
     &RunCheck},
    {"validate",
     "validate (--source SOURCECONN | --source-file FILE) --type N [--lang ID]\n"
     "                  [--system-dir DIR] [--registry-dir DIR]\n"
     "                  [--format text|json|xml|junit|html] [--output FILE]\n"
     "                  [--quiet | --verbose]",
     &RunValidate},
    {"describe",
     "describe (--source SOURCECONN | --source-file FILE) --type N [--tables NAME,...]\n"
     "                  [--nulls data|allow] [--encoding utf-8|gb2312|gbk] [--output FILE]\n"
     "                  [--update FILE [--keep-missing] [--dry-run]] [--format text|json]",
     &RunDescribe},
    {"run",
     "run RUNFILE.yaml [--jobs N] [--shard I/N] [--only NAME,...]\n"
     "             [--format text|json|junit|html] [--output FILE] [--quiet]",
     &RunRun},
    {"report", "report RESULT.json... [--format text|json|junit|html] [--output FILE]", &RunReport},
    {"register", "register [--registry-dir DIR] [--quiet]", &RunRegister},
    {"unregister", "unregister [--registry-dir DIR] [--quiet]", &RunUnregister},
};

constexpr int kBadUsage = 64;

void PrintUsage(std::FILE* out) {
  std::fputs("usage:\n", out);
  for (const auto& subcommand : kSubcommands) {
    std::fprintf(out, "  zelvik %.*s\n", static_cast<int>(subcommand.usage.size()),
                 subcommand.usage.data());
  }
  std::fputs("  zelvik --help | -h\n", out);
  std::fputs("  zelvik --version\n", out);
  std::fputs("`zelvik COMMAND --help` tells more of each command.\n", out);
}

void PrintVersion() {
  std::printf("zelvik %s (%s)\n", Version().c_str(), SoName().c_str());
  for (const ComponentVersion& component : ComponentVersions()) {
    std::printf("%-9s %s\n", component.name.c_str(), component.version.c_str());
  }
}

int Run(const std::vector<std::string>& words) {
  if (words.empty()) {
    PrintUsage(stderr);
    return kBadUsage;
  }
  if (words[0] == "--help" || words[0] == "-h") {
    PrintUsage(stdout);
    return 0;
  }
  if (words[0] == "--version") {
    PrintVersion();
    return 0;
  }
  for (const auto& subcommand : kSubcommands) {
    if (subcommand.name != words[0]) continue;
    try {
      return subcommand.run(Arguments(words).subspan(1));
    } catch (const UsageError& error) {
      const Arguments args = Arguments(words).subspan(1);
      if (JsonAsked(args)) {
        // What reads the JSON gets a document on every exit.
        PrintJsonError(std::cout, Error(errc::InvalidArgument, error.what(), "zelvik"),
                       "usage: zelvik " + std::string(subcommand.usage));
        std::cout.flush();
      }
      std::fprintf(stderr, "zelvik %s: %s\n", words[0].c_str(), error.what());
      std::fprintf(stderr, "usage: zelvik %.*s\n", static_cast<int>(subcommand.usage.size()),
                   subcommand.usage.data());
      std::fprintf(stderr, "(zelvik %s --help tells more)\n", words[0].c_str());
      return kBadUsage;
    }
  }
  std::fprintf(stderr, "zelvik: unknown command %s\n", words[0].c_str());
  PrintUsage(stderr);
  return kBadUsage;
}

}  // namespace
}  // namespace zelvik::tool

int main(int argc, char** argv) {
  // A result database at the file size limit then fails its write with an
  // error, as a full disk does, instead of killing the command mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  // A core would hold the connection texts, passwords and all.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  return zelvik::tool::Run(std::vector<std::string>(argv + 1, argv + argc));
}
