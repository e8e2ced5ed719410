#include "support/ScopedSetting.h"

namespace zelvik::test {

ScopedSetting::ScopedSetting(Setting setting, std::optional<std::string> value)
    : setting_(setting), previous_(Settings::Process().OverrideOf(setting)) {
  Settings::Process().Override(setting, std::move(value));
}

ScopedSetting::~ScopedSetting() { Settings::Process().Override(setting_, previous_); }

}  // namespace zelvik::test
