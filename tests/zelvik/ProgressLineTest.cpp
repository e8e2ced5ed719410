#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/CheckSamples.h"
#include "support/ReadFile.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SqliteFile.h"
#include "support/Testdata.h"
#include "tools/zelvik/ProgressLine.h"

namespace zelvik::tool {
namespace {

Progress Step(std::string text, std::string item, int32_t index, int32_t count, int64_t done = 0,
              int64_t total = 0) {
  Progress step;
  step.text = std::move(text);
  step.item = std::move(item);
  step.index = index;
  step.count = count;
  step.done = done;
  step.total = total;
  return step;
}

TEST(ProgressTextTest, ItemsReadsAndTextsOnOneLineCutToTheTerminal) {
  const Progress none;
  const Progress sheet = Step("<00036>Sales", "Sales", 2, 5);
  EXPECT_EQ(ProgressText(Step("正在检查数据源", "", 0, 0), none, 80), "正在检查数据源");
  EXPECT_EQ(ProgressText(sheet, none, 80), "checking Sales (2 of 5)");
  EXPECT_EQ(ProgressText(Step("", "book.xls", 0, 0, 30, 120), sheet, 80),
            "checking Sales (2 of 5), read 25%");
  EXPECT_EQ(ProgressText(Step("", "Orders", 0, 0, 4096, 0), none, 80), "reading Orders, read 4096");
  // Wide characters take two columns; a control character ends the line.
  EXPECT_EQ(ProgressText(Step("正在检查数据源", "", 0, 0), none, 7), "正在检");
  EXPECT_EQ(ProgressText(Step("one\ntwo", "", 0, 0), none, 80), "one");
}

// The command with its standard error on a terminal; what the terminal got.
std::string TerminalOutput(const std::string& environment, const std::vector<std::string>& args,
                           const test::TempDir& dir) {
  std::vector<std::string> words = {std::string(ZELVIK_BINARY_DIR) + "/tools/zelvik/zelvik"};
  words.insert(words.end(), args.begin(), args.end());
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    const int out = open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string line = "exec env " + environment + " \"$0\" \"$@\"";
    std::vector<char*> shell = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), line.data()};
    shell.insert(shell.end(), argv.begin(), argv.end());
    execv("/bin/sh", shell.data());
    _exit(127);
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the command has gone
    }
  }
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  return output;
}

class ProgressLineTest : public testing::Test {
 protected:
  void SetUp() override {
    test::InstallEveryProvider();
    test::CreateSqliteFile(dir_ / "source.db", "CREATE TABLE Orders (Id INTEGER);");
    dir_.Write("system/ETLConfig.xml",
               "<ETL><fact OuterSourcetable=\"Orders\"/><fact OuterSourcetable=\"Gone\"/></ETL>");
  }
  // The command on the SQLite source of SetUp, or on `source` with the
  // configuration in `system`.
  std::vector<std::string> Args(const std::string& command, std::string source = "",
                                std::string system = "") const {
    if (source.empty()) source = (dir_ / "source.db").string();
    if (system.empty()) system = (dir_ / "system").string();
    std::vector<std::string> args = {
        command, "--source", "S;Data Source=" + source, "--type", "1", "--system-dir", system};
    if (command == "check") {
      args.insert(args.end(),
                  {"--result", "Provider=SQLite;Data Source=" + (dir_ / "result.db").string()});
    }
    return args;
  }

  test::RegisteredEnvironment environment_;
  test::TempDir dir_;
};

TEST_F(ProgressLineTest, TerminalSeesOneLineReplacedInPlaceAndClearedAtTheEnd) {
  for (const char* command : {"check", "validate"}) {
    SCOPED_TRACE(command);
    const std::string shown = TerminalOutput(environment_.CommandPrefix(), Args(command), dir_);
    EXPECT_NE(shown.find("\r\033[Kchecking Orders (1 of 2)\r\033[Kchecking Gone (2 of 2)"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K") << shown;
    EXPECT_EQ(test::ReadFile(dir_ / "stdout.txt").find('\033'), std::string::npos);
    EXPECT_NE(test::ReadFile(dir_ / "stdout.txt").find("[T] Gone"), std::string::npos);
  }
  // The check run's own texts go on the line too.
  const std::string shown = TerminalOutput(environment_.CommandPrefix(), Args("check"), dir_);
  EXPECT_NE(shown.find("\r\033[K<00034>\r\033[K<00035>\r\033[K"), std::string::npos) << shown;
}

// A long read of an Access table shows how far it has got on the line of
// the table being checked.
TEST_F(ProgressLineTest, AccessTableReadShowsHowFarItHasGot) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  dir_.Write("access/ETLConfig.xml",
             "<ETL><fact OuterSourcetable=\"Order Details\"><field caltype=\"\" "
             "outersource=\"Quantity\" sourcetype=\"INT\" isnull=\"0\" length=\"\"/></fact></ETL>");
  for (const char* command : {"check", "validate"}) {
    SCOPED_TRACE(command);
    const std::string shown = TerminalOutput(
        environment_.CommandPrefix(),
        Args(command, test::Testdata("mdb/nwind.mdb").string(), (dir_ / "access").string()), dir_);
    for (const char* line : {"\r\033[Kchecking Order Details (1 of 1), read 0%\r\033[K",
                             "\r\033[Kchecking Order Details (1 of 1), read 50%\r\033[K",
                             "\r\033[Kchecking Order Details (1 of 1), read 100%\r\033[K"}) {
      EXPECT_NE(shown.find(line), std::string::npos) << line << " not in " << shown;
    }
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K") << shown;
  }
}

TEST_F(ProgressLineTest, NothingWithQuietOrOnAPipe) {
  std::vector<std::string> quiet = Args("check");
  quiet.push_back("--quiet");
  EXPECT_EQ(TerminalOutput(environment_.CommandPrefix(), quiet, dir_), "");
  test::ToolRun piped = test::RunTool(environment_.CommandPrefix(), Args("check"), dir_);
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.err, "");
}

}  // namespace
}  // namespace zelvik::tool
