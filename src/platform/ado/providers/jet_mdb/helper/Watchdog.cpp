#include "helper/Watchdog.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <cstdlib>

namespace zelvik::ado::mdb {
namespace {

void SetTimer(long seconds) {
  itimerval timer{};
  timer.it_value.tv_sec = seconds;
  setitimer(ITIMER_VIRTUAL, &timer, nullptr);
}

}  // namespace

void ArmWatchdog(int64_t fileBytes) {
  long seconds = 5 + static_cast<long>(fileBytes >> 20);
  if (const char* configured = std::getenv("ZELVIK_MDB_TIME_LIMIT")) {
    const long value = std::atol(configured);
    if (value > 0) seconds = value;
  }
  SetTimer(seconds);
}

void DisarmWatchdog() { SetTimer(0); }

void LimitOutput() {
  constexpr rlim_t kMaxOutput = 1 << 20;
  const rlimit limit{kMaxOutput, kMaxOutput};
  setrlimit(RLIMIT_FSIZE, &limit);
  // Writes past the cap then fail instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace zelvik::ado::mdb
