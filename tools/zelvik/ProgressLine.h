#pragma once

#include <optional>
#include <string>

#include "zelvik/CallSettings.h"

namespace zelvik::tool {

// While it lives, and only when standard error is a terminal and the
// command is not quiet: one line on standard error that each progress step
// of the check replaces in place, cleared again at the end.
class ProgressLine {
 public:
  explicit ProgressLine(bool quiet);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Clears the line before other output goes to the terminal; later steps
  // draw it again.
  void Clear();

 private:
  void Draw(const Progress& step);

  bool active_ = false;
  bool shown_ = false;
  std::optional<ThreadSettings> listening_;
  Progress item_;  // the table or sheet being checked, which a read goes on
};

// The line for a step, cut to `columns` terminal columns: a read that a
// reader reports goes on the line of the item being checked.
std::string ProgressText(const Progress& step, const Progress& item, size_t columns);

// The text cut to `columns` terminal columns (a wide character takes two),
// and before any control character.
std::string CutToColumns(const std::string& text, size_t columns);
// The columns the line on standard error may fill.
size_t TerminalColumns();

}  // namespace zelvik::tool
