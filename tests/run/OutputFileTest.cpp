#include <filesystem>
#include <regex>

#include "RunFixture.h"
#include "support/ReadFile.h"

namespace zelvik::test {
namespace {

namespace fs = std::filesystem;

// Times (and nothing else) differ between two runs of one command.
std::string WithoutTimes(const std::string& text) {
  return std::regex_replace(text, std::regex("[0-9]+\\.[0-9]+(e-[0-9]+)?"), "#");
}

// Only the report's own files in the folder: no temporary file left beside them.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

class OutputFileTest : public RunFixture {
 protected:
  std::vector<std::string> Check(const std::string& config, const std::string& format) const {
    return {"check",
            "--result",
            "Provider=SQLite;Data Source=" + (dir_ / "alone.db").string(),
            "--source",
            "S;Data Source=" + (dir_ / "orders.db").string(),
            "--type",
            "1",
            "--system-dir",
            (dir_ / config).string(),
            "--format",
            format};
  }
  std::vector<std::string> Validate(const std::string& config, const std::string& format) const {
    std::vector<std::string> args = Check(config, format);
    args.erase(args.begin() + 1, args.begin() + 3);
    args[0] = "validate";
    return args;
  }
};

// With --output the report that standard output would show goes to the
// file, replacing what was there, and standard output stays empty.
TEST_F(OutputFileTest, EachCommandWritesItsReportToTheFileInsteadOfStandardOutput) {
  const std::string runFile = WriteRunFile(Entries()).string();
  const std::vector<std::string> run = {"run", runFile, "--only", "faulty,matching,damaged"};
  const fs::path runJson = dir_ / "run.json";
  ASSERT_EQ(
      Zelvik({run[0], run[1], run[2], run[3], "--format", "json", "-o", runJson.string()}).status,
      3);
  const std::vector<std::vector<std::string>> commands = {
      Check("faulty", "text"),
      Check("faulty", "json"),
      Validate("matching", "xml"),
      Validate("faulty", "junit"),
      Validate("faulty", "html"),
      {run[0], run[1], run[2], run[3], "--format", "junit"},
      {"report", runJson.string(), "--format", "html"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[command.size() - 1]);
    const ToolRun shown = Zelvik(command);
    ASSERT_NE(shown.out, "") << shown.err;
    const fs::path file = dir_.Write("out/report", "the report before\n");
    std::vector<std::string> toFile = command;
    toFile.insert(toFile.end(), {"--output", file.string()});
    const ToolRun written = Zelvik(toFile);
    EXPECT_EQ(written.status, shown.status) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(WithoutTimes(ReadFile(file)), WithoutTimes(shown.out));
    EXPECT_EQ(FilesIn(dir_ / "out"), std::vector<std::string>{"report"});
  }
}

// A report that cannot be written whole leaves the file as it was and ends
// in an error; a place that cannot be written at all is refused before the
// command does anything.
TEST_F(OutputFileTest, AFailedWriteLeavesTheFileAsItWas) {
  const std::string runFile = WriteRunFile(Entries()).string();
  const fs::path runJson = dir_ / "run.json";
  Zelvik({"run", runFile, "--only", "faulty,matching", "--format", "json", "-o", runJson.string()});
  const std::vector<std::vector<std::string>> commands = {
      Validate("faulty", "json"),
      {"report", runJson.string(), "--format", "html"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    const std::string before = "the report before\n";
    const fs::path file = dir_.Write("out/report", before);
    std::vector<std::string> toFile = command;
    toFile.insert(toFile.end(), {"--output", file.string()});
    // No file may grow past 512 bytes: the report is larger.
    const ToolRun failed = RunTool("ulimit -f 1; " + environment_.CommandPrefix(), toFile, dir_);
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find("cannot write"), std::string::npos) << failed.err;
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(FilesIn(dir_ / "out"), std::vector<std::string>{"report"});
  }

  for (const fs::path& place : {dir_ / "nosuch/report.json", dir_.Path()}) {
    SCOPED_TRACE(place.string());
    const ToolRun refused =
        Zelvik({"run", runFile, "--only", "faulty", "--output", place.string()});
    EXPECT_EQ(refused.status, 64);
    EXPECT_NE(refused.err.find("--output " + place.string()), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(ResultFile("faulty-too"))) << "the check ran";
  }
}

}  // namespace
}  // namespace zelvik::test
