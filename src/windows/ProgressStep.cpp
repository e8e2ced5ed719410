#include "windows/ProgressStep.h"

#include "windows/MessageForm.h"

namespace zelvik::windows {

void ProgressStep(bool show, const std::function<std::string()>& text, Progress step) {
  const Settings& settings = Settings::Process();
  if (show && text) {
    step.text = text();
    ShowProgressText(step.text);
  } else if (!settings.HasProgressCallback()) {
    return;
  } else if (text) {
    try {
      step.text = text();
    } catch (...) {
    }
  }
  settings.ReportProgress(step);
}

Progress ItemStep(const std::string& item, size_t index, size_t count) {
  Progress step;
  step.item = item;
  step.index = static_cast<int32_t>(index + 1);
  step.count = static_cast<int32_t>(count);
  return step;
}

}  // namespace zelvik::windows
