#include "support/ErrorOf.h"

#include <gtest/gtest.h>

namespace zelvik::test {

Error ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    return e;
  }
  ADD_FAILURE() << "no zelvik::Error was raised";
  return Error(0, "", "");
}

int32_t ErrorNumberOf(const std::function<void()>& call) { return ErrorOf(call).Number(); }

}  // namespace zelvik::test
