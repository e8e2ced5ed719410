#pragma once

#include <functional>
#include <string>

#include "zelvik/Settings.h"

namespace zelvik::windows {

// One step of a check: its text goes into the progress window when `show`
// is set, and the step to the settings' progress listener either way. The
// text is looked up only when one of them needs it; a lookup that fails
// for the listener alone is left out, so listening never changes a check.
void ProgressStep(bool show, const std::function<std::string()>& text, Progress step = {});

// The step of checking the table or sheet at `index` (from 0) of `count`.
Progress ItemStep(const std::string& item, size_t index, size_t count);

}  // namespace zelvik::windows
