#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "zelvik/CallSettings.h"

namespace zelvik::tool {

// --verbose: while it lives, each step of the check goes to `err` on a line
// of its own, with how long the step before it took; and what the command
// opens, through Note.
class VerboseLog {
 public:
  VerboseLog(bool verbose, std::ostream& err, std::string command);
  ~VerboseLog();
  VerboseLog(const VerboseLog&) = delete;
  VerboseLog& operator=(const VerboseLog&) = delete;

  void Note(const std::string& line);
  void Note(const std::vector<std::string>& lines);
  // Whether notes are written: a caller whose notes cost work asks first.
  bool Verbose() const { return verbose_; }
  // Ends the last step and says how long the whole check took.
  void Finish();
  double Seconds() const;

 private:
  void Step(const Progress& step);
  void EndStep();

  bool verbose_;
  std::ostream& err_;
  std::string command_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point stepStart_;
  std::string step_;  // the step under way, empty before the first
  std::optional<ThreadSettings> listening_;
};

}  // namespace zelvik::tool
