#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ado/ColumnInfo.h"

namespace zelvik::ado::sqlite {

// How long one statement on a source may run, and how much memory SQLite
// may take for it; zero is no limit.
struct StatementLimits {
  std::chrono::milliseconds time{0};
  int64_t memoryBytes = 0;
};

// Holds the statements of one connection to limits, through the
// connection's progress handler, which it owns while it lives. A statement
// that passes a limit is stopped and fails with a zelvik::Error from
// `provider` that says which limit and how far it got.
class StatementWatch {
 public:
  StatementWatch(sqlite3* db, std::string provider);
  ~StatementWatch();
  StatementWatch(const StatementWatch&) = delete;
  StatementWatch& operator=(const StatementWatch&) = delete;

  void SetLimits(const StatementLimits& limits);
  // Runs `statement` (preparing and stepping statements of this
  // connection) under the limits, measured from now.
  ResultSet Run(const std::function<ResultSet()>& statement);

 private:
  static int OnProgress(void* self);

  sqlite3* db_;
  std::string provider_;
  StatementLimits limits_;
  bool running_ = false;
  std::chrono::steady_clock::time_point started_;
  int64_t memoryAtStart_ = 0;
  std::string stoppedBecause_;
};

}  // namespace zelvik::ado::sqlite
