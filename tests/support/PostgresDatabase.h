#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelvik::test {

// Why the PostgreSQL server that scripts/test starts cannot be used ("" when
// it can): tests skip with this reason, e.g. under a ctest run by hand.
std::string PostgresUnavailable();

// A fresh database of its own on that server, for one test, dropped when
// this goes. Needs PostgresUnavailable() to be "".
class PostgresDatabase {
 public:
  // Runs `setupSql` in the new database.
  explicit PostgresDatabase(const std::string& setupSql = "");
  ~PostgresDatabase();
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  const std::string& Name() const { return name_; }
  // Opens it through MSDASQL and psqlODBC.
  std::string ConnectionString() const;
  const std::string& Password() const;

  // Straight through libpq, beside the code under test; fails with
  // std::runtime_error and the server's reason.
  void Execute(const std::string& sql) const;
  // Every row of a query, a NULL as nullopt.
  std::vector<std::vector<std::optional<std::string>>> Query(const std::string& sql) const;

  // A libpq connection of its own that stays open, e.g. to hold a lock.
  class Session {
   public:
    explicit Session(const PostgresDatabase& database);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    void Execute(const std::string& sql);

   private:
    void* connection_;
  };

 private:
  std::string name_;
};

}  // namespace zelvik::test
