#pragma once

#include <string>

namespace zelvik::test {

// Why the SQL Server that serves tests/sqlserver/fixture.sql, the TDS test
// server that scripts/test starts or a real one, cannot be used ("" when it
// can).
std::string SqlServerUnavailable();

// That server (ZELVIK_TEST_TDS_HOST, default 127.0.0.1, and the port) and its
// one login.
struct SqlServerTarget {
  std::string host = "127.0.0.1";
  std::string port;
  std::string database;
  std::string user;
  std::string password;

  // Provider=SQLOLEDB.1;... for the data access layer.
  std::string ConnectionString() const;
  // The source description of a type "0" check: server, database, user, password.
  std::string SourceConn() const;
};
SqlServerTarget TestSqlServer();

}  // namespace zelvik::test
