#pragma once

#include <cstdint>

// The unload test of a module: each shared module that links this code has
// its own counts, since its symbols are bound inside it.
namespace zelvik::com {

int32_t LiveObjectCount() noexcept;
int32_t ServerLockCount() noexcept;
void LockModule(bool lock) noexcept;
// True when no object of the module lives and no lock is held.
bool CanUnloadNow() noexcept;

}  // namespace zelvik::com
