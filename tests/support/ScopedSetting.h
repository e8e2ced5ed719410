#pragma once

#include <optional>
#include <string>

#include "zelvik/Settings.h"

namespace zelvik::test {

// Overrides one setting of the process for a scope, then puts back the
// override that was there before.
class ScopedSetting {
 public:
  ScopedSetting(Setting setting, std::optional<std::string> value);
  ~ScopedSetting();
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  Setting setting_;
  std::optional<std::string> previous_;
};

}  // namespace zelvik::test
