#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/SqlServerTestServer.h"
#include "support/TempDir.h"

namespace zelvik::test {

// Why a TDS test server of a test's own cannot be started ("" when it can):
// the server program (ZELVIK_TDS_SERVER, else the one in the shared tools)
// or Debian's python3 is missing.
std::string SqlServerProgramUnavailable();

// The one login of such a server; an empty password becomes a random one.
struct SqlServerLogin {
  std::string database = "Sales";
  std::string user = "zelvik";
  std::string password;
};

// A TDS test server of the test's own, serving `fixture` (T-SQL, batches
// split by GO lines) as a database that no other test writes to; stopped
// when this goes. Needs SqlServerProgramUnavailable() to be "".
class SqlServerDatabase {
 public:
  explicit SqlServerDatabase(const std::string& fixture, const SqlServerLogin& login = {});
  ~SqlServerDatabase();
  SqlServerDatabase(const SqlServerDatabase&) = delete;
  SqlServerDatabase& operator=(const SqlServerDatabase&) = delete;

  const SqlServerTarget& Target() const { return target_; }

  // Every row of a query, read through a TDS client of its own (pytds)
  // beside the code under test; a NULL as nullopt. Fails with
  // std::runtime_error and the client's reason.
  std::vector<std::vector<std::optional<std::string>>> Query(const std::string& sql) const;
  // What the server logged: each login, batch and RPC call with its
  // parameter values (never the password of a login).
  std::string Log() const;

 private:
  void Stop();

  TempDir dir_;
  SqlServerTarget target_;
  pid_t pid_ = -1;
  int output_ = -1;  // the server's standard output, kept open while it runs
};

}  // namespace zelvik::test
