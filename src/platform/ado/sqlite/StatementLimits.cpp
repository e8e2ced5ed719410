#include "platform/ado/sqlite/StatementLimits.h"

#include <algorithm>

#include "zelvik/Error.h"

namespace zelvik::ado::sqlite {
namespace {

constexpr int64_t kMegabyte = int64_t{1} << 20;
// Virtual machine steps between two looks at the clock and the heap: a
// fraction of a millisecond of work.
constexpr int kStepsBetweenLooks = 10000;

std::string Seconds(std::chrono::milliseconds time) {
  const auto whole = time.count() / 1000;
  const auto tenths = time.count() % 1000 / 100;
  return std::to_string(whole) + (tenths != 0 ? "." + std::to_string(tenths) : "") + " s";
}

}  // namespace

StatementWatch::StatementWatch(sqlite3* db, std::string provider)
    : db_(db), provider_(std::move(provider)) {
  sqlite3_progress_handler(db_, kStepsBetweenLooks, &StatementWatch::OnProgress, this);
}

StatementWatch::~StatementWatch() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }

void StatementWatch::SetLimits(const StatementLimits& limits) {
  limits_ = limits;
  if (limits.memoryBytes <= 0) return;
  // One value may not outgrow the memory limit: a value is built within a
  // single step, before the handler could look.
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH,
                static_cast<int>(std::min<int64_t>(limits.memoryBytes, 1000000000)));
}

ResultSet StatementWatch::Run(const std::function<ResultSet()>& statement) {
  stoppedBecause_.clear();
  started_ = std::chrono::steady_clock::now();
  memoryAtStart_ = sqlite3_memory_used();
  running_ = true;
  try {
    ResultSet result = statement();
    running_ = false;
    return result;
  } catch (const Error& failure) {
    running_ = false;
    if (!stoppedBecause_.empty()) {
      throw Error(errc::DataAccess, provider_ + ": the statement was stopped: " + stoppedBecause_,
                  provider_);
    }
    if (sqlite3_errcode(db_) == SQLITE_TOOBIG && limits_.memoryBytes > 0) {
      throw Error(errc::DataAccess,
                  provider_ +
                      ": the statement was stopped: one of its values grew past the memory limit "
                      "of " +
                      std::to_string(limits_.memoryBytes / kMegabyte) +
                      " MB for one statement on this source",
                  provider_);
    }
    throw;
  } catch (...) {
    running_ = false;
    throw;
  }
}

int StatementWatch::OnProgress(void* self) {
  auto& watch = *static_cast<StatementWatch*>(self);
  if (!watch.running_) return 0;
  const StatementLimits& limits = watch.limits_;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - watch.started_);
  if (limits.time.count() > 0 && elapsed > limits.time) {
    watch.stoppedBecause_ = "it ran longer than " + Seconds(limits.time) +
                            ", the time limit of one statement on this source";
    return 1;
  }
  // The connection's own status does not count the temporary tables that a
  // statement builds in memory (a recursive view's queue grew by 30 MB/s
  // while it stayed at nothing), so the growth of SQLite's heap since the
  // statement began is what is held to the limit; it counts every
  // connection of the process, which errs towards stopping a statement,
  // never towards letting one grow. Temporary tables kept in files stay
  // out of the heap; the time limit bounds them.
  const int64_t grown = sqlite3_memory_used() - watch.memoryAtStart_;
  if (limits.memoryBytes > 0 && grown > limits.memoryBytes) {
    watch.stoppedBecause_ = "it took more memory than the memory limit of " +
                            std::to_string(limits.memoryBytes / kMegabyte) +
                            " MB for one statement on this source (after " + Seconds(elapsed) + ")";
    return 1;
  }
  return 0;
}

}  // namespace zelvik::ado::sqlite
