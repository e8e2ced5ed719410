#include "platform/ado/providers/sqlite/SqliteProvider.h"

#include <climits>

#include "platform/ado/sqlite/DeclaredType.h"
#include "platform/ado/sqlite/SqliteFile.h"
#include "platform/ado/sqlite/SqliteStatement.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "SQLite";

class SqliteSession : public ProviderSession {
 public:
  // Runs into one result database queue on its lock rather than fail.
  explicit SqliteSession(const std::string& path)
      : file_(path, false, kProvider, kDefaultCommandTimeout * 1000) {}

  void SetCommandTimeout(int32_t seconds) override {
    sqlite3_busy_timeout(file_.Get(),
                         seconds > 0 && seconds < INT_MAX / 1000 ? seconds * 1000 : INT_MAX);
  }

  ResultSet Execute(const std::string& sql, const std::vector<Variant>& parameters) override {
    sqlite::SqliteStatement statement(file_.Get(), sql, kProvider);
    statement.Bind(parameters);
    std::vector<ColumnInfo> columns;
    for (int i = 0, n = sqlite3_column_count(statement.Get()); i < n; ++i) {
      const char* name = sqlite3_column_name(statement.Get(), i);
      if (sqlite3_column_origin_name(statement.Get(), i) == nullptr) {
        columns.push_back({name});  // computed: typed by its values
      } else {
        columns.push_back(
            sqlite::ColumnInfoFromDeclaredType(name, sqlite3_column_decltype(statement.Get(), i)));
      }
    }
    return sqlite::ReadResult(statement, std::move(columns));
  }

  ResultSet OpenSchema(int32_t schema, const std::vector<Variant>&) override {
    throw Error(
        errc::NotImplemented,
        std::string(kProvider) + ": schema rowset " + std::to_string(schema) + " is not supported",
        kProvider);
  }

 private:
  sqlite::SqliteFile file_;
};

class SqliteProvider : public Provider {
 public:
  std::unique_ptr<ProviderSession> Open(const ConnectionString& connection,
                                        progress::ProgressSink&) override {
    const auto path = connection.Find("Data Source");
    if (!path || path->empty()) {
      throw Error(errc::InvalidArgument,
                  std::string(kProvider) + ": the connection string names no Data Source",
                  kProvider);
    }
    return std::make_unique<SqliteSession>(*path);
  }
};

}  // namespace

std::unique_ptr<Provider> MakeSqliteProvider() { return std::make_unique<SqliteProvider>(); }

}  // namespace zelvik::ado
