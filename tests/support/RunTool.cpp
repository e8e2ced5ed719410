#include "support/RunTool.h"

#include <sys/wait.h>

#include <cstdio>
#include <utility>

#include "support/ReadFile.h"
#include "support/RegisteredEnvironment.h"

namespace zelvik::test {

Command RunCommand(const std::string& command) {
  Command run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

ToolRun RunTool(const std::string& environment, const std::vector<std::string>& args,
                const TempDir& scratch) {
  std::string command =
      environment + ShellQuoted(std::string(ZELVIK_BINARY_DIR) + "/tools/zelvik/zelvik");
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  const std::string errPath = (scratch / "stderr.txt").string();
  command += " 2>" + ShellQuoted(errPath);
  Command run = RunCommand(command);
  return {run.status, std::move(run.out), ReadFile(errPath)};
}

}  // namespace zelvik::test
