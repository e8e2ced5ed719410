#pragma once

#include <functional>

namespace zelvik::test {

// Runs `check` as a user without privileges, for whom permissions hold: as
// root in a child process that has become nobody, otherwise here. Returns
// what `check` returns; false when nobody cannot be become. In the child,
// `check` must report through its result, not through test assertions.
bool AsUnprivilegedUser(const std::function<bool()>& check);

}  // namespace zelvik::test
