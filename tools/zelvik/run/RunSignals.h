#pragma once

#include <signal.h>

#include <chrono>
#include <stdexcept>

// How a run hears that a check ended and that it is asked to stop.
namespace zelvik::tool {

// A run asked to stop by SIGINT, SIGTERM or SIGHUP (unless its caller
// ignores that one): the running checks are ended, and the run then ends by
// the same signal.
class RunStopped : public std::runtime_error {
 public:
  explicit RunStopped(int signal);
  int Signal() const { return signal_; }

 private:
  int signal_;
};

// For its lifetime SIGCHLD and the stopping signals wait to be taken, so
// that a stop is heard between two steps, never half-way through one.
class RunSignals {
 public:
  RunSignals();
  ~RunSignals();
  RunSignals(const RunSignals&) = delete;
  RunSignals& operator=(const RunSignals&) = delete;

  // Waits at most `wait` for a check to end; RunStopped when asked to stop.
  void Wait(std::chrono::milliseconds wait) const;
  // RunStopped when asked to stop meanwhile.
  void ThrowIfStopped() const;
  // What a child starts with: the mask the run had before.
  const sigset_t& Before() const { return before_; }
  // Ends the process by `signal`, as if it had not been held back, so that
  // whoever started the run sees how it ended.
  [[noreturn]] void EndBy(int signal) const;

 private:
  sigset_t set_{};
  sigset_t before_{};
};

}  // namespace zelvik::tool
