#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace zelvik::test {

struct Command {
  int status = -1;  // the exit status, -1 when the command did not end normally
  std::string out;
};
// Runs a shell command and collects its standard output; standard error
// passes through.
Command RunCommand(const std::string& command);

struct ToolRun {
  int status;  // the exit status, -1 when the command did not end normally
  std::string out;
  std::string err;
};

// Runs the built `zelvik` command with `args` through the shell, after
// `environment` ("NAME=value ..." for the command alone); standard error is
// collected through a file in `scratch`.
ToolRun RunTool(const std::string& environment, const std::vector<std::string>& args,
                const TempDir& scratch);

}  // namespace zelvik::test
