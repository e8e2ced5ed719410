#pragma once

#include "platform/progress/ProgressSink.h"

namespace zelvik::windows {

// The progress window as one consumer of a check's steps: its label shows
// the text of every step that is shown. It listens to nothing else.
class WindowProgress final : public progress::ProgressSink {
 public:
  bool Listening() const override { return false; }
  void Step(Progress step, const Text& text = nullptr, bool shown = false) override;
};

// The progress window, then the settings' listener: where the steps of a
// check run, and of a validator that a host created, go.
progress::ProgressSink& WindowAndListener();

}  // namespace zelvik::windows
