#pragma once

#include <exception>

#include "zelvik/CallSettings.h"

namespace zelvik::support {

// Runs a check that the caller's listener or stop may end: the check then
// throws what ended it, in place of the CheckStopped that unwound it.
template <typename Call>
auto UnlessStopped(Call call) {
  try {
    return call();
  } catch (const CheckStopped& stopped) {
    std::rethrow_exception(stopped.reason);
  }
}

}  // namespace zelvik::support
