#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <thread>

#include "RunFixture.h"
#include "support/ReadFile.h"
#include "support/SqliteFile.h"

namespace zelvik::test {
namespace {

namespace fs = std::filesystem;

// The processes whose command line holds every marker.
std::vector<pid_t> ProcessesWith(const std::vector<std::string>& markers) {
  std::vector<pid_t> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string line;
    try {
      std::ifstream in(entry.path() / "cmdline", std::ios::binary);
      line.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      continue;  // the process ended while it was read (ESRCH)
    }
    if (std::ranges::all_of(markers, [&](const std::string& marker) {
          return line.find(marker) != std::string::npos;
        })) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

// The process whose command line holds every marker, once it runs.
pid_t WaitForProcessWith(const std::vector<std::string>& markers) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (const std::vector<pid_t> found = ProcessesWith(markers); !found.empty()) {
      return found.front();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// Whether the process still runs: it exists and is no zombie.
bool StillRuns(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z' &&
         stat[end + 2] != 'X';
}

Json ChecksByName(const Json& document) {
  Json byName = Json::object();
  for (const Json& check : document["checks"]) byName[check["name"].get<std::string>()] = check;
  return byName;
}

// Times differ from run to run; the rest of a run's document does not.
Json WithoutTimes(Json document) {
  for (Json& check : document["checks"]) {
    check.erase("seconds");
    if (check["report"].is_object() && check["report"].contains("summary")) {
      check["report"]["summary"].erase("seconds");
    }
  }
  return document;
}

using RunCommandTest = RunFixture;

const std::vector<std::string> kOutcomes = {"matches", "differs", "error", "incomplete"};

// A check that crashes (its process ends by a signal) or stalls past its
// timeout ends as that check's error; every other check gives what the
// command alone gives, records, stored rows and exit status alike.
TEST_F(RunCommandTest, EachCheckEndsAsItsCommandAloneWouldAndTheRunTakesTheWorst) {
  std::vector<RunEntry> entries = Entries();
  entries.push_back({"crashing", "    type: 0\n    source: \"S;Server=127.0.0.1," +
                                     std::to_string(stalled_.Port()) +
                                     ";Database=Sales;User=sa;Password=never-shown\"\n"
                                     "    config: faulty/ETLConfig.xml\n    timeout: 600\n"});
  const fs::path file = WriteRunFile(entries);
  fs::create_directories(dir_ / "tmp");
  auto running = std::async(std::launch::async, [&] {
    // A sanitizer's runtime would catch the signal and exit instead.
    return RunTool(environment_.CommandPrefix() + "TMPDIR=" + ShellQuoted((dir_ / "tmp").string()) +
                       " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:handle_segv=0\" ",
                   {"run", file.string(), "--format", "json", "--jobs", "4"}, dir_);
  });
  // The crashing check is the file's seventh, in the private folder 6 (the
  // words of a command line end with a NUL).
  const pid_t crashing =
      WaitForProcessWith({(dir_ / "tmp").string() + "/zelvik-run.", std::string("/6\0", 3)});
  ASSERT_GT(crashing, 0);
  kill(crashing, SIGSEGV);
  const ToolRun run = running.get();
  ASSERT_EQ(run.status, 2) << run.err;
  const Json document = Json::parse(run.out);
  const Json checks = ChecksByName(document);
  ASSERT_EQ(checks.size(), 7u) << run.out;

  for (const std::string name : {"matching", "faulty", "faulty-too", "damaged", "in-workbook"}) {
    SCOPED_TRACE(name);
    const ToolRun alone = Alone(name);
    const Json& check = checks[name];
    EXPECT_EQ(check["exit"], alone.status) << check.dump(2);
    EXPECT_EQ(check["command"], name.starts_with("faulty") ? "check" : "validate");
    EXPECT_EQ(check["outcome"], kOutcomes[alone.status]);
    EXPECT_EQ(Comparable(check["report"]), Comparable(Json::parse(alone.out)));
    if (name.starts_with("faulty")) {
      EXPECT_EQ(SqliteRows(ResultFile(name), "SELECT * FROM Zelvik_ErrInfo"),
                SqliteRows(dir_ / "alone.db", "SELECT * FROM Zelvik_ErrInfo"));
    }
  }
  EXPECT_EQ(checks["faulty"]["exit"], 1);
  EXPECT_EQ(checks["matching"]["exit"], 0);
  EXPECT_EQ(checks["damaged"]["exit"], 3);
  EXPECT_EQ(checks["faulty"]["report"]["configuration"], (dir_ / "faulty/ETLConfig.xml").string());

  EXPECT_EQ(checks["stalled"]["exit"], 2);
  EXPECT_EQ(checks["stalled"]["error"], "timed out after 2 seconds; its process was killed");
  EXPECT_TRUE(checks["stalled"]["report"].is_null());
  EXPECT_EQ(checks["crashing"]["exit"], 2);
  EXPECT_EQ(checks["crashing"]["error"].get<std::string>().rfind(
                "the check's process ended with signal 11", 0),
            0u)
      << checks["crashing"].dump(2);

  const Json& summary = document["summary"];
  EXPECT_EQ(summary["checks"], 7);
  EXPECT_EQ(summary["outcomes"]["error"], 2);
  EXPECT_EQ(summary["outcomes"]["differs"], 2);
  EXPECT_EQ(summary["exit"], 2);
  EXPECT_EQ((run.out + run.err).find("never-shown"), std::string::npos);
  // The private system directories go with the run.
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

// Asked to stop, the run kills the checks it runs (none is left running),
// writes no report over the old one, removes its private folder, and ends
// by the signal it was sent, as its caller expects of a stopped command.
TEST_F(RunCommandTest, AStoppedRunEndsItsChecksAndWritesNoReport) {
  std::vector<RunEntry> entries;
  for (const char* name : {"stalled-1", "stalled-2"}) {
    entries.push_back({name, "    type: 0\n    source: \"S;Server=127.0.0.1," +
                                 std::to_string(stalled_.Port()) +
                                 ";Database=Sales;User=sa;Password=never-shown\"\n"
                                 "    config: faulty/ETLConfig.xml\n"});
  }
  entries.push_back(Entries().front());
  const fs::path file = WriteRunFile(entries);
  const fs::path tmp = dir_ / "tmp";
  fs::create_directories(tmp);
  const std::string before = "the report before\n";
  // A signal that the run's caller ignores (nohup) does not stop it.
  struct Stop {
    int signal;
    int ignored;
  };
  for (const Stop stop :
       {Stop{SIGINT, 0}, Stop{SIGTERM, 0}, Stop{SIGHUP, 0}, Stop{SIGTERM, SIGHUP}}) {
    const int signal = stop.signal;
    SCOPED_TRACE(std::string(strsignal(signal)) + (stop.ignored != 0 ? ", hangups ignored" : ""));
    const fs::path report = dir_.Write("out/report.json", before);
    std::string command = std::string(stop.ignored != 0 ? "trap '' HUP; " : "") + "exec env " +
                          environment_.CommandPrefix() + "TMPDIR=" + ShellQuoted(tmp.string()) +
                          " " +
                          ShellQuoted(std::string(ZELVIK_BINARY_DIR) + "/tools/zelvik/zelvik");
    for (const std::string& word : {std::string("run"), file.string(), std::string("--output"),
                                    report.string(), std::string("--jobs"), std::string("3")}) {
      command += " " + ShellQuoted(word);
    }
    command += " >" + ShellQuoted((dir_ / "stdout.txt").string()) + " 2>" +
               ShellQuoted((dir_ / "stderr.txt").string());
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t run = 0;
    ASSERT_EQ(posix_spawn(&run, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // The stalled checks are the run file's first two, in the private folders 0 and 1.
    std::vector<pid_t> checks;
    for (const char* folder : {"/0", "/1"}) {
      checks.push_back(
          WaitForProcessWith({tmp.string() + "/zelvik-run.", folder + std::string(1, '\0')}));
      ASSERT_GT(checks.back(), 0) << "the check in " << folder << " never ran";
    }
    if (stop.ignored != 0) {
      kill(run, stop.ignored);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_EQ(waitpid(run, nullptr, WNOHANG), 0) << "the run stopped";
      for (const pid_t check : checks) EXPECT_TRUE(StillRuns(check)) << check;
    }
    kill(run, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(run, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(run, SIGKILL);
        waitpid(run, &status, 0);
        FAIL() << "the run did not stop";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    for (const pid_t check : checks) EXPECT_FALSE(StillRuns(check)) << check;
    EXPECT_EQ(ProcessesWith({tmp.string() + "/zelvik-run."}), std::vector<pid_t>{});
    EXPECT_EQ(ReadFile(report), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_EQ(ReadFile(dir_ / "stdout.txt"), "");
    EXPECT_NE(ReadFile(dir_ / "stderr.txt").find("the running checks were ended"),
              std::string::npos)
        << ReadFile(dir_ / "stderr.txt");
  }
}

// Four shards run at once as four processes, as four machines would; their
// merge is the run unsharded. A merge that lacks a shard is incomplete, one
// that holds a shard twice is refused.
TEST_F(RunCommandTest, FourShardsMergeIntoTheUnshardedRun) {
  const std::string file = WriteRunFile(Entries()).string();
  const ToolRun whole = Zelvik({"run", file, "--format", "json", "--jobs", "3"});
  ASSERT_EQ(whole.status, 2) << whole.err;

  std::vector<std::future<ToolRun>> shards;
  std::vector<std::string> outputs;
  for (int i = 0; i < 4; ++i) {
    outputs.push_back((dir_ / ("shard-" + std::to_string(i) + ".json")).string());
    shards.push_back(std::async(std::launch::async, [this, file, i, output = outputs.back()] {
      TempDir scratch;
      return RunTool(environment_.CommandPrefix(),
                     {"run", file, "--shard", std::to_string(i) + "/4", "--format", "json",
                      "--output", output},
                     scratch);
    }));
  }
  std::set<std::string> seen;
  std::vector<size_t> sizes;
  for (int i = 0; i < 4; ++i) {
    const ToolRun shard = shards[i].get();
    EXPECT_EQ(shard.out, "");
    const Json document = Json::parse(ReadFile(outputs[i]));
    EXPECT_EQ(shard.status, document["summary"]["exit"]) << shard.err;
    EXPECT_EQ(document["shard"], std::to_string(i) + "/4");
    sizes.push_back(document["checks"].size());
    for (const Json& check : document["checks"]) {
      EXPECT_TRUE(seen.insert(check["name"].get<std::string>()).second) << check["name"];
    }
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{2, 2, 1, 1}));

  const ToolRun merged =
      Zelvik({"report", outputs[0], outputs[1], outputs[2], outputs[3], "--format", "json"});
  EXPECT_EQ(merged.status, whole.status) << merged.err;
  EXPECT_EQ(WithoutTimes(Json::parse(merged.out)), WithoutTimes(Json::parse(whole.out)));

  // Shard 1 holds faulty and stalled (the names sorted, every fourth).
  const ToolRun partial =
      Zelvik({"report", outputs[0], outputs[2], outputs[3], "--format", "json"});
  EXPECT_EQ(partial.status, 3);
  EXPECT_EQ(Json::parse(partial.out)["summary"]["missing"], Json({"faulty", "stalled"}));
  for (const char* broken : {R"({"checks": [{"name": "a"}], "planned": ["a"]})", "[1, 2]", "{"}) {
    const ToolRun refused = Zelvik({"report", dir_.Write("broken.json", broken).string()});
    EXPECT_EQ(refused.status, 2) << broken << ": " << refused.err;
    EXPECT_EQ(refused.out, "") << broken;
  }
  const ToolRun twice = Zelvik({"report", outputs[0], outputs[0]});
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("is in two of the documents"), std::string::npos) << twice.err;

  const ToolRun junit =
      Zelvik({"report", outputs[0], outputs[1], outputs[2], outputs[3], "--format", "junit"});
  size_t suites = 0;
  for (size_t at = 0; (at = junit.out.find("<testsuite ", at)) != std::string::npos; ++at) ++suites;
  EXPECT_EQ(suites, 6u) << junit.out;
  EXPECT_NE(junit.out.find("timed out after 2 seconds"), std::string::npos);
}

// --only narrows the run to the named checks; an unknown name is bad usage.
TEST_F(RunCommandTest, OnlyRunsTheNamedChecks) {
  const std::string file = WriteRunFile(Entries()).string();
  const ToolRun run = Zelvik({"run", file, "--only", "faulty,matching", "--format", "json"});
  EXPECT_EQ(run.status, 1) << run.err;
  const Json document = Json::parse(run.out);
  EXPECT_EQ(document["planned"], Json({"faulty", "matching"}));
  EXPECT_EQ(ChecksByName(document).size(), 2u);
  const ToolRun text = Zelvik({"run", file, "--only", "faulty"});
  EXPECT_NE(text.out.find("== faulty (check): differs, exit status 1\n[C] Orders.Region: "),
            std::string::npos)
      << text.out;
  const ToolRun unknown = Zelvik({"run", file, "--only", "faulty,nosuch"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_FALSE(fs::exists(ResultFile("faulty-too")));
}

// On a terminal one line tells how far the run has got and which checks
// run, and is cleared at the end; elsewhere nothing is drawn.
TEST_F(RunCommandTest, DrawsItsProgressLineOnATerminalOnly) {
  const std::string file = WriteRunFile(Entries()).string();
  const std::string output = (dir_ / "run.json").string();
  std::string command = environment_.CommandPrefix() +
                        ShellQuoted(std::string(ZELVIK_BINARY_DIR) + "/tools/zelvik/zelvik");
  for (const std::string& word :
       {std::string("run"), file, std::string("--only"), std::string("faulty,matching"),
        std::string("--jobs"), std::string("1"), std::string("--output"), output}) {
    command += " " + ShellQuoted(word);
  }
  const Command terminal = RunCommand("script -qec " + ShellQuoted(command) + " /dev/null");
  EXPECT_EQ(terminal.status, 1) << terminal.out;
  EXPECT_NE(terminal.out.find("\r\033[Krun: 0 of 2 done; running: matching"), std::string::npos)
      << terminal.out;
  EXPECT_NE(terminal.out.find("\r\033[Krun: 1 of 2 done; running: faulty"), std::string::npos)
      << terminal.out;
  EXPECT_TRUE(terminal.out.ends_with("run: 2 of 2 done\r\033[K")) << terminal.out;
  const ToolRun piped = Zelvik({"run", file, "--only", "faulty", "--output", output});
  EXPECT_EQ(piped.err, "");
}

}  // namespace
}  // namespace zelvik::test
