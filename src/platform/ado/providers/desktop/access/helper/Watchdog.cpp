#include "platform/ado/providers/desktop/access/helper/Watchdog.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>

#include "platform/ado/providers/desktop/access/ReaderSettings.h"

namespace zelvik::ado::mdb {
namespace {

void SetTimer(long seconds) {
  itimerval timer{};
  timer.it_value.tv_sec = seconds;
  setitimer(ITIMER_VIRTUAL, &timer, nullptr);
}

long timeLimit = 0;

}  // namespace

void SetTimeLimit(long seconds) { timeLimit = seconds; }

void ArmWatchdog(int64_t fileBytes) { SetTimer(ReaderTimeBudget(fileBytes, timeLimit)); }

void DisarmWatchdog() { SetTimer(0); }

void LimitOutput() {
  constexpr rlim_t kMaxOutput = 1 << 20;
  const rlimit limit{kMaxOutput, kMaxOutput};
  setrlimit(RLIMIT_FSIZE, &limit);
  // Writes past the cap then fail instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace zelvik::ado::mdb
