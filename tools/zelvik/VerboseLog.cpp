#include "tools/zelvik/VerboseLog.h"

#include <cstdio>

#include "tools/zelvik/Output.h"

namespace zelvik::tool {
namespace {

std::string SecondsText(std::chrono::steady_clock::duration duration) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", std::chrono::duration<double>(duration).count());
  return text;
}

}  // namespace

VerboseLog::VerboseLog(bool verbose, std::ostream& err, std::string command)
    : verbose_(verbose),
      err_(err),
      command_(std::move(command)),
      start_(std::chrono::steady_clock::now()),
      stepStart_(start_) {
  if (!verbose_) return;
  CallSettings settings;
  settings.progress = [this](const Progress& step) { Step(step); };
  listening_.emplace(std::move(settings));
}

VerboseLog::~VerboseLog() = default;

// A configured table's name may hold a carriage return or a C1 control.
void VerboseLog::Note(const std::string& line) {
  if (verbose_) err_ << command_ << ": " << TerminalText(line) << "\n";
}

void VerboseLog::Note(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Note(line);
}

double VerboseLog::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void VerboseLog::Step(const Progress& step) {
  // How far a read has got is part of the step under way.
  if (step.text.empty() && step.count == 0) return;
  EndStep();
  step_ = step.count > 0 ? "checking " + step.item + " (" + std::to_string(step.index) + " of " +
                               std::to_string(step.count) + ")"
                         : step.text;
  stepStart_ = std::chrono::steady_clock::now();
}

void VerboseLog::EndStep() {
  if (step_.empty()) return;
  Note(step_ + ": " + SecondsText(std::chrono::steady_clock::now() - stepStart_));
  step_.clear();
}

void VerboseLog::Finish() {
  if (!verbose_) return;
  EndStep();
  Note("the check took " + SecondsText(std::chrono::steady_clock::now() - start_));
}

}  // namespace zelvik::tool
