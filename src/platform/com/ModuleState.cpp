#include "platform/com/ModuleState.h"

#include <atomic>

#include "zelvik/Object.h"

namespace zelvik {
namespace {
std::atomic<int32_t> liveObjects{0};
std::atomic<int32_t> serverLocks{0};
}  // namespace

void detail::ObjectCreated() noexcept { liveObjects.fetch_add(1, std::memory_order_relaxed); }
void detail::ObjectDestroyed() noexcept { liveObjects.fetch_sub(1, std::memory_order_relaxed); }

namespace com {

int32_t LiveObjectCount() noexcept { return liveObjects.load(); }
int32_t ServerLockCount() noexcept { return serverLocks.load(); }

void LockModule(bool lock) noexcept {
  if (lock) {
    serverLocks.fetch_add(1);
  } else {
    serverLocks.fetch_sub(1);
  }
}

bool CanUnloadNow() noexcept { return liveObjects.load() == 0 && serverLocks.load() == 0; }

}  // namespace com
}  // namespace zelvik
