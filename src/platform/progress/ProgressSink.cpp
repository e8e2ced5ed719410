#include "platform/progress/ProgressSink.h"

#include <optional>

namespace zelvik::progress {
namespace {

class Silent final : public ProgressSink {
 public:
  bool Listening() const override { return false; }
  void Step(Progress, const Text&, bool) override {}
};

class SettingsListenerSink final : public ProgressSink {
 public:
  bool Listening() const override { return Settings::Process().HasProgressCallback(); }

  void Step(Progress step, const Text& text, bool) override {
    if (!Listening()) return;
    if (text) {
      try {
        step.text = text();
      } catch (...) {
      }
    }
    Settings::Process().ReportProgress(step);
  }
};

}  // namespace

ProgressSink& NoProgress() {
  static Silent sink;
  return sink;
}

ProgressSink& SettingsListener() {
  static SettingsListenerSink sink;
  return sink;
}

Progress ItemStep(const std::string& item, size_t index, size_t count) {
  Progress step;
  step.item = item;
  step.index = static_cast<int32_t>(index + 1);
  step.count = static_cast<int32_t>(count);
  return step;
}

bool ProgressConsumers::Listening() const {
  for (const ProgressSink* consumer : consumers_) {
    if (consumer->Listening()) return true;
  }
  return false;
}

void ProgressConsumers::Step(Progress step, const Text& text, bool shown) {
  std::optional<std::string> made;
  const Text once = text ? Text([&] {
    if (!made) made = text();
    return *made;
  })
                         : Text();
  for (ProgressSink* consumer : consumers_) consumer->Step(step, once, shown);
}

}  // namespace zelvik::progress
