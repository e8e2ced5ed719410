#include "zelvik/CallSettings.h"

namespace zelvik {
namespace {

thread_local const ThreadSettings* innermost = nullptr;

}  // namespace

ThreadSettings::ThreadSettings(CallSettings settings)
    : settings_(std::move(settings)), outer_(innermost) {
  innermost = this;
}

ThreadSettings::~ThreadSettings() { innermost = outer_; }

const ThreadSettings* ThreadSettings::Innermost() { return innermost; }

std::string ThreadSettings::ConfigurationFile() {
  for (const ThreadSettings* layer = innermost; layer != nullptr; layer = layer->outer_) {
    if (!layer->settings_.configurationText.empty()) return "";
    if (!layer->settings_.configurationFile.empty()) return layer->settings_.configurationFile;
  }
  return "";
}

std::string ThreadSettings::ConfigurationText() {
  for (const ThreadSettings* layer = innermost; layer != nullptr; layer = layer->outer_) {
    if (!layer->settings_.configurationText.empty()) return layer->settings_.configurationText;
    if (!layer->settings_.configurationFile.empty()) return "";
  }
  return "";
}

}  // namespace zelvik
