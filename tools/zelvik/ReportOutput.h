#pragma once

#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace zelvik::tool {

// Where a command's report goes: standard output, or with --output FILE
// that file, replaced whole once the report is complete, so that a reader,
// a failed write or a stopped command never leaves part of a report in it.
class ReportOutput {
 public:
  // `path` as --output gives it; none, or "-", is standard output. A FILE
  // in a folder that cannot be written is a UsageError here, before the
  // command does its work.
  ReportOutput(const std::optional<std::string>& path, std::string command);
  std::ostream& Stream();
  // Puts the report where it goes and returns `status`; when FILE cannot be
  // replaced (it then stays as it was), says why on standard error and
  // returns the exit status of an error.
  int Deliver(int status);

 private:
  std::string path_;  // empty: standard output
  std::string command_;
  std::ostringstream buffer_;
};

}  // namespace zelvik::tool
