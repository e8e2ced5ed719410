#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/zelvik/report/RunDocument.h"
#include "tools/zelvik/run/RunSignals.h"

// The checks of a run, each as `zelvik check` or `zelvik validate` in a
// process of its own: a crash, a stall or an error ends that check alone.
namespace zelvik::tool {

struct CheckLaunch {
  std::string name;
  std::string command;            // "check" or "validate"
  std::vector<std::string> args;  // after the command's name
  // Set for the child alone (the connection texts, out of the process list).
  std::vector<std::pair<std::string, std::string>> environment;
  int timeoutSeconds = 600;
  std::filesystem::path systemDir;  // private, removed once the check ends
  Json entry;                       // what the run document keeps beside the outcome
};

// Who is running and how far the run has got, after each change.
using RunProgress =
    std::function<void(size_t done, size_t total, const std::vector<std::string>& running)>;

// Runs the launches, at most `jobs` at once; the entry of each, in the
// launches' order, carries "exit", "outcome", "seconds", "report" (the
// command's JSON document), "error" when the process ended otherwise than
// with a document, and "messages" (its standard error) when it said
// anything. Asked to stop, it kills the running checks, each with whatever
// it started, waits for them, and throws RunStopped.
std::vector<Json> RunCheckProcesses(std::vector<CheckLaunch> launches, size_t jobs,
                                    const RunSignals& signals, const RunProgress& progress);

}  // namespace zelvik::tool
