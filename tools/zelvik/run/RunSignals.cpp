#include "tools/zelvik/run/RunSignals.h"

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zelvik::tool {
namespace {

constexpr int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

bool IsStopping(int signal) {
  for (const int stopping : kStoppingSignals) {
    if (signal == stopping) return true;
  }
  return false;
}

}  // namespace

RunStopped::RunStopped(int signal)
    : std::runtime_error(std::string("stopped by ") + strsignal(signal)), signal_(signal) {}

RunSignals::RunSignals() {
  sigemptyset(&set_);
  sigaddset(&set_, SIGCHLD);
  for (const int signal : kStoppingSignals) {
    // One the caller ignores (nohup, a job started in the background) stays
    // ignored: held back, it would be queued and taken.
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler != SIG_IGN) sigaddset(&set_, signal);
  }
  pthread_sigmask(SIG_BLOCK, &set_, &before_);
}

RunSignals::~RunSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void RunSignals::Wait(std::chrono::milliseconds wait) const {
  const timespec timeout{static_cast<time_t>(wait.count() / 1000),
                         static_cast<long>(wait.count() % 1000) * 1000000};
  const int signal = sigtimedwait(&set_, nullptr, &timeout);
  if (IsStopping(signal)) throw RunStopped(signal);
}

void RunSignals::ThrowIfStopped() const {
  sigset_t pending;
  sigpending(&pending);
  for (const int signal : kStoppingSignals) {
    if (sigismember(&set_, signal) != 1 || sigismember(&pending, signal) != 1) continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    int taken = 0;
    sigwait(&one, &taken);
    throw RunStopped(signal);
  }
}

void RunSignals::EndBy(int signal) const {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  // Not reached unless the signal is ignored after all: the shells' status for it.
  std::_Exit(128 + signal);
}

}  // namespace zelvik::tool
