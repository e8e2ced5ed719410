#include "windows/WindowProgress.h"

#include "windows/MessageForm.h"

namespace zelvik::windows {

void WindowProgress::Step(Progress, const Text& text, bool shown) {
  if (shown && text) ShowProgressText(text());
}

progress::ProgressSink& WindowAndListener() {
  static WindowProgress window;
  static progress::ProgressConsumers sink{&window, &progress::SettingsListener()};
  return sink;
}

}  // namespace zelvik::windows
