#pragma once

#include <functional>

namespace zelvik::test {

// Runs `body` in a child process that has dropped to the user nobody, and
// returns the child's exit status: body's result, or 100 when the child
// could not drop, -1 when it did not end normally. Needs root; folders the
// child reads must be open to everyone (see TempDir::OpenToEveryone).
int ExitStatusAsNobody(const std::function<int()>& body);

}  // namespace zelvik::test
