#include "support/PostgresDatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

namespace zelvik::test {
namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

std::string QuotedConnValue(const std::string& value) {
  std::string out = "'";
  for (char c : value) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

using PgConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

PgConnection Connect(const std::string& database) {
  const std::string info = "host=" + QuotedConnValue(Setting("ZELVIK_TEST_PG_HOST")) +
                           " port=" + QuotedConnValue(Setting("ZELVIK_TEST_PG_PORT")) +
                           " user=" + QuotedConnValue(Setting("ZELVIK_TEST_PG_USER")) +
                           " password=" + QuotedConnValue(Setting("ZELVIK_TEST_PG_PASSWORD")) +
                           " dbname=" + QuotedConnValue(database) + " connect_timeout=10";
  PgConnection connection(PQconnectdb(info.c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw std::runtime_error("PostgreSQL: " + std::string(PQerrorMessage(connection.get())));
  }
  return connection;
}

PgResult RunOn(PGconn* connection, const std::string& sql) {
  PgResult result(PQexec(connection, sql.c_str()), &PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error("PostgreSQL: " + std::string(PQerrorMessage(connection)));
  }
  return result;
}

PgResult Run(const std::string& database, const std::string& sql) {
  return RunOn(Connect(database).get(), sql);
}

std::string UniqueName() {
  static std::atomic<int> counter{0};
  std::random_device random;
  return "zelvik_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(random() % 100000);
}

}  // namespace

std::string PostgresUnavailable() {
  if (Setting("ZELVIK_TEST_PG_PORT").empty()) {
    return "no PostgreSQL test server: scripts/test starts one and sets ZELVIK_TEST_PG_PORT";
  }
  return "";
}

PostgresDatabase::PostgresDatabase(const std::string& setupSql) : name_(UniqueName()) {
  Run("postgres", "CREATE DATABASE " + name_);
  if (!setupSql.empty()) Execute(setupSql);
}

PostgresDatabase::~PostgresDatabase() {
  try {
    Run("postgres", "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The cluster goes at the end of the run anyway.
  }
}

std::string PostgresDatabase::ConnectionString() const {
  return "Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=" + Setting("ZELVIK_TEST_PG_HOST") +
         ";Port=" + Setting("ZELVIK_TEST_PG_PORT") + ";Database=" + name_ +
         ";Uid=" + Setting("ZELVIK_TEST_PG_USER") + ";Pwd=" + Password();
}

const std::string& PostgresDatabase::Password() const {
  static const std::string password = Setting("ZELVIK_TEST_PG_PASSWORD");
  return password;
}

void PostgresDatabase::Execute(const std::string& sql) const { Run(name_, sql); }

std::vector<std::vector<std::optional<std::string>>> PostgresDatabase::Query(
    const std::string& sql) const {
  PgResult result = Run(name_, sql);
  std::vector<std::vector<std::optional<std::string>>> rows;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    auto& values = rows.emplace_back();
    for (int column = 0; column < PQnfields(result.get()); ++column) {
      if (PQgetisnull(result.get(), row, column)) {
        values.emplace_back(std::nullopt);
      } else {
        values.emplace_back(PQgetvalue(result.get(), row, column));
      }
    }
  }
  return rows;
}

PostgresDatabase::Session::Session(const PostgresDatabase& database)
    : connection_(Connect(database.Name()).release()) {}

PostgresDatabase::Session::~Session() { PQfinish(static_cast<PGconn*>(connection_)); }

void PostgresDatabase::Session::Execute(const std::string& sql) {
  RunOn(static_cast<PGconn*>(connection_), sql);
}

}  // namespace zelvik::test
