#include "tools/zelvik/run/CheckProcesses.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <utility>

#include "zelvik/Error.h"

extern char** environ;

namespace zelvik::tool {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kLongestMessages = size_t{64} * 1024;
constexpr auto kLongestWait = std::chrono::milliseconds(200);

std::string OwnProgram() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    throw Error(errc::Fail, "cannot find the zelvik program: " + error.message(), "zelvik");
  }
  return self.string();
}

// What a check writes to its standard output or error, kept in memory: no
// file for the run to make, read back and remove on disk.
class CapturedOutput {
 public:
  CapturedOutput() : fd_(memfd_create("zelvik-check-output", MFD_CLOEXEC)) {
    if (fd_ < 0) {
      throw Error(errc::Fail,
                  std::string("cannot capture a check's output: ") + std::strerror(errno),
                  "zelvik");
    }
  }
  ~CapturedOutput() {
    if (fd_ >= 0) close(fd_);
  }
  CapturedOutput(CapturedOutput&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  CapturedOutput& operator=(CapturedOutput&&) = delete;

  int Fd() const { return fd_; }
  // What was written, at most `limit` bytes.
  std::string Text(size_t limit) const {
    struct stat status {};
    if (fstat(fd_, &status) != 0) return "";
    std::string text(std::min(limit, static_cast<size_t>(status.st_size)), '\0');
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t got =
          pread(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    text.resize(done);
    return text;
  }

 private:
  int fd_;
};

// The environment with the run's own connection variables replaced.
std::vector<std::string> ChildEnvironment(const CheckLaunch& launch) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    if (variable.starts_with("ZELVIK_SOURCE=") || variable.starts_with("ZELVIK_RESULT=")) continue;
    variables.emplace_back(variable);
  }
  for (const auto& [name, value] : launch.environment) {
    std::string variable = name;
    variable += "=";
    variable += value;
    variables.push_back(std::move(variable));
  }
  return variables;
}

struct Running {
  size_t index = 0;
  Clock::time_point started;
  Clock::time_point deadline;
  bool timedOut = false;
  CapturedOutput out;
  CapturedOutput err;
};

pid_t Start(const std::string& program, const CheckLaunch& launch, const Running& running,
            const RunSignals& signals) {
  std::vector<std::string> words = {program, launch.command};
  words.insert(words.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> variables = ChildEnvironment(launch);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  envp.reserve(variables.size() + 1);
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, running.out.Fd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, running.err.Fd(), STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own: a timeout kills the check with any helper it started.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &signals.Before());
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int failed =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    throw Error(errc::Fail, "cannot start the check " + launch.name + ": " + std::strerror(failed),
                "zelvik");
  }
  return pid;
}

void Finish(const CheckLaunch& launch, const Running& running, int status, Json& entry) {
  entry["seconds"] = std::chrono::duration<double>(Clock::now() - running.started).count();
  Json report = Json::parse(running.out.Text(SIZE_MAX), nullptr, false);
  if (report.is_discarded()) report = nullptr;
  if (report.is_object() && report.contains("configuration")) {
    // The private system directory is gone after the run; the file it held
    // a copy of is what the reader looks for.
    report["configuration"] = entry["config"];
  }
  int exit = kExitError;
  std::string error;
  if (running.timedOut) {
    error = "timed out after " + std::to_string(launch.timeoutSeconds) +
            " seconds; its process was killed";
  } else if (WIFSIGNALED(status)) {
    error = "the check's process ended with signal " + std::to_string(WTERMSIG(status)) + " (" +
            strsignal(WTERMSIG(status)) + ")";
  } else if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code != kExitTrue && code != kExitDiffers && code != kExitError &&
        code != kExitIncomplete) {
      error = "the command ended with exit status " + std::to_string(code);
    } else if (!report.is_object()) {
      error = "the command printed no JSON document (exit status " + std::to_string(code) + ")";
    } else {
      exit = code;
    }
  }
  if (!error.empty()) {
    entry["error"] = error;
    report = nullptr;
  }
  entry["exit"] = exit;
  entry["outcome"] = OutcomeOf(exit);
  entry["report"] = std::move(report);
  std::string messages = running.err.Text(kLongestMessages);
  while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r')) {
    messages.pop_back();
  }
  if (!messages.empty()) entry["messages"] = messages;
  // Removed now rather than all at the end, while the other checks run.
  std::error_code ignored;
  fs::remove_all(launch.systemDir, ignored);
}

void KillAll(const std::map<pid_t, Running>& running) {
  for (const auto& [pid, check] : running) kill(-pid, SIGKILL);
  for (const auto& [pid, check] : running) waitpid(pid, nullptr, 0);
}

}  // namespace

std::vector<Json> RunCheckProcesses(std::vector<CheckLaunch> launches, size_t jobs,
                                    const RunSignals& signals, const RunProgress& progress) {
  const std::string program = OwnProgram();
  std::vector<Json> entries;
  entries.reserve(launches.size());
  for (const CheckLaunch& launch : launches) entries.push_back(launch.entry);
  std::map<pid_t, Running> running;
  size_t next = 0;
  size_t done = 0;
  auto report = [&] {
    std::vector<std::string> names;
    names.reserve(running.size());
    for (const auto& [pid, check] : running) names.push_back(launches[check.index].name);
    progress(done, launches.size(), names);
  };
  try {
    while (done < launches.size()) {
      signals.ThrowIfStopped();
      bool changed = false;
      while (running.size() < jobs && next < launches.size()) {
        const Clock::time_point now = Clock::now();
        Running check{next,  now, now + std::chrono::seconds(launches[next].timeoutSeconds),
                      false, {},  {}};
        const pid_t pid = Start(program, launches[next], check, signals);
        running.emplace(pid, std::move(check));
        ++next;
        changed = true;
      }
      // Said before any is reaped: a check may end before the next look.
      if (changed) report();
      changed = false;
      int status = 0;
      for (pid_t ended; (ended = waitpid(-1, &status, WNOHANG)) > 0;) {
        auto found = running.find(ended);
        if (found == running.end()) continue;
        const Running check = std::move(found->second);
        running.erase(found);
        Finish(launches[check.index], check, status, entries[check.index]);
        ++done;
        changed = true;
      }
      if (changed) report();
      if (done == launches.size() || (running.size() < jobs && next < launches.size())) continue;
      Clock::time_point wake = Clock::now() + kLongestWait;
      for (auto& [pid, check] : running) {
        if (!check.timedOut && Clock::now() >= check.deadline) {
          check.timedOut = true;
          kill(-pid, SIGKILL);
        }
        if (!check.timedOut) wake = std::min(wake, check.deadline);
      }
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());
      signals.Wait(std::max(wait, std::chrono::milliseconds(1)));
    }
  } catch (...) {
    KillAll(running);
    throw;
  }
  return entries;
}

}  // namespace zelvik::tool
