#include "zelvik/Settings.h"

#include <cstdlib>

#include "zelvik/CallSettings.h"
#include "zelvik/Error.h"

namespace zelvik {
namespace {

struct Definition {
  const char* variable;
  const char* fallback;
};

// In the order of the enumeration.
constexpr std::array<Definition, kSettingCount> kDefinitions = {{
    {"ZELVIK_REGISTRY_DIR", "/var/lib/zelvik/registry"},
    {"ZELVIK_SYSTEM_DIR", "/etc/zelvik"},
    {"ZELVIK_MESSAGES_DIR", ""},
    {"ZELVIK_MDB_HELPER", ""},
    {"ZELVIK_MDB_TIME_LIMIT", ""},
    {"ZELVIK_SQLSERVER_ODBC_DRIVER", "FreeTDS"},
    {"ZELVIK_GUI", ""},
    {"ZELVIK_LANGUAGE", "zh-CN"},
    {"ZELVIK_STATEMENT_TIME_LIMIT", ""},
    {"ZELVIK_STATEMENT_MEMORY_LIMIT", ""},
}};

const Definition& DefinitionOf(Setting setting) {
  return kDefinitions.at(static_cast<size_t>(setting));
}

}  // namespace

Settings& Settings::Process() {
  static Settings settings;
  return settings;
}

std::string Settings::Get(Setting setting) const {
  const auto index = static_cast<size_t>(setting);
  for (const ThreadSettings* layer = ThreadSettings::Innermost(); layer != nullptr;
       layer = layer->outer_) {
    const auto& value = layer->settings_.values.at(index);
    if (value && !value->empty()) return *value;
  }
  {
    std::lock_guard lock(mutex_);
    const auto& value = overrides_.at(static_cast<size_t>(setting));
    if (value && !value->empty()) return *value;
  }
  const Definition& definition = DefinitionOf(setting);
  const char* configured = std::getenv(definition.variable);
  if (configured != nullptr && *configured != '\0') return configured;
  return definition.fallback;
}

void Settings::Override(Setting setting, std::optional<std::string> value) {
  std::lock_guard lock(mutex_);
  overrides_.at(static_cast<size_t>(setting)) = std::move(value);
}

std::optional<std::string> Settings::OverrideOf(Setting setting) const {
  std::lock_guard lock(mutex_);
  return overrides_.at(static_cast<size_t>(setting));
}

const char* Settings::EnvironmentVariable(Setting setting) {
  return DefinitionOf(setting).variable;
}

void Settings::SetProgressCallback(ProgressCallback callback) {
  std::lock_guard lock(mutex_);
  progress_ = std::move(callback);
}

ProgressCallback Settings::GetProgressCallback() const {
  std::lock_guard lock(mutex_);
  return progress_;
}

bool Settings::HasProgressCallback() const {
  for (const ThreadSettings* layer = ThreadSettings::Innermost(); layer != nullptr;
       layer = layer->outer_) {
    if (layer->settings_.progress || layer->settings_.stop.stop_possible()) return true;
  }
  std::lock_guard lock(mutex_);
  return static_cast<bool>(progress_);
}

void Settings::ReportProgress(const Progress& progress) const {
  for (const ThreadSettings* layer = ThreadSettings::Innermost(); layer != nullptr;
       layer = layer->outer_) {
    if (layer->settings_.stop.stop_requested()) {
      throw CheckStopped{
          std::make_exception_ptr(Error(errc::Aborted, "the check was stopped", "Zelvik"))};
    }
  }
  for (const ThreadSettings* layer = ThreadSettings::Innermost(); layer != nullptr;
       layer = layer->outer_) {
    if (!layer->settings_.progress) continue;
    try {
      layer->settings_.progress(progress);
    } catch (...) {
      throw CheckStopped{std::current_exception()};
    }
  }
  // Called outside the lock, so that a listener may use the settings.
  ProgressCallback listener = GetProgressCallback();
  if (!listener) return;
  try {
    listener(progress);
  } catch (...) {
  }
}

}  // namespace zelvik
