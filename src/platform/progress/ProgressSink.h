#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "zelvik/Settings.h"

namespace zelvik::progress {

// Where the steps of a check go. The check run hands one to the validator,
// the validator to every connection it opens, and a connection's reader
// tells it how far its reads have got. Called on the thread that runs the
// check.
class ProgressSink {
 public:
  // Makes the progress window's text for a step; called only when a
  // consumer wants the text.
  using Text = std::function<std::string()>;

  virtual ~ProgressSink() = default;
  // Whether a step that is not shown reaches anyone: readers count how far
  // they have got only then.
  virtual bool Listening() const = 0;
  // One step. The progress window shows `text` when `shown` is set, and a
  // text it cannot make fails the step; a listener hears every step, with
  // the text when it can be made.
  virtual void Step(Progress step, const Text& text = nullptr, bool shown = false) = 0;
};

// Hears nothing: for connections opened outside a check.
ProgressSink& NoProgress();

// The listeners of the settings, as they stand at each step: what the
// process's listener throws is dropped, so that listening never changes a
// check; a call's or a thread's own listener or stop ends the check with
// CheckStopped (zelvik/CallSettings.h).
ProgressSink& SettingsListener();

// The step of checking the table or sheet at `index` (from 0) of `count`.
Progress ItemStep(const std::string& item, size_t index, size_t count);

// Passes every step to each consumer in turn, the step's text made once for
// all of them.
class ProgressConsumers final : public ProgressSink {
 public:
  ProgressConsumers(std::initializer_list<ProgressSink*> consumers) : consumers_(consumers) {}

  bool Listening() const override;
  void Step(Progress step, const Text& text = nullptr, bool shown = false) override;

 private:
  std::vector<ProgressSink*> consumers_;
};

}  // namespace zelvik::progress
