#pragma once

#include <array>
#include <exception>
#include <optional>
#include <stop_token>
#include <string>

#include "zelvik/Api.h"
#include "zelvik/Settings.h"

namespace zelvik {

// Settings for one call, or for every call a thread makes while a
// ThreadSettings holds them, on top of Settings::Process(). Only the calling
// thread sees them, so checks on several threads may each have their own.
struct CallSettings {
  // A value given here wins over the process's override, the environment
  // and the default; an empty text counts as not given.
  std::array<std::optional<std::string>, kSettingCount> values;
  // Hears every step of the thread's checks on that thread, beside the
  // process's listener. Unlike that one, what it throws stops the check: no
  // record is written for it, the result table is not touched unless its
  // write had begun, and the call throws the same exception.
  ProgressCallback progress;
  // A stop requested from any thread ends the check at its next step with
  // zelvik::Error errc::Aborted, in the same way.
  std::stop_token stop;
  // The ETL configuration: ETLConfig.xml of the system directory unless a
  // file or the document's text is given here (the text wins).
  std::string configurationFile;
  std::string configurationText;

  CallSettings& Set(Setting setting, std::string value) {
    values.at(static_cast<size_t>(setting)) = std::move(value);
    return *this;
  }
};

// Puts `settings` over the process's for the calling thread until it is
// destroyed, on the same thread. Layers nest: the innermost value wins, and
// every layer's listener hears the steps, the innermost first.
class ZELVIK_API ThreadSettings {
 public:
  explicit ThreadSettings(CallSettings settings);
  ~ThreadSettings();
  ThreadSettings(const ThreadSettings&) = delete;
  ThreadSettings& operator=(const ThreadSettings&) = delete;

  // The configuration the calling thread's checks read: the innermost
  // layer's that gives one; both empty when none does.
  static std::string ConfigurationFile();
  static std::string ConfigurationText();

 private:
  // The calling thread's innermost layer, or nullptr.
  static const ThreadSettings* Innermost();

  CallSettings settings_;
  const ThreadSettings* outer_;
  friend class Settings;
};

// What a stopped check throws on its way out. It is no std::exception, so
// that no failure handler of the check takes it for a failure to record;
// the call that ran the check throws `reason` in its place.
struct ZELVIK_API CheckStopped {
  std::exception_ptr reason;
};

}  // namespace zelvik
