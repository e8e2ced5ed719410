#include "platform/ado/providers/sqlite/SqliteJetSession.h"

#include "platform/ado/providers/sqlite/SqliteFile.h"
#include "platform/ado/providers/sqlite/SqliteFileTable.h"
#include "platform/jet/JetDatabase.h"
#include "platform/jet/SqliteStatement.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

class SqliteJetSession : public ProviderSession {
 public:
  explicit SqliteJetSession(const std::string& path)
      : file_(path, /*readOnly=*/true, kProvider), jet_(kProvider) {
    std::vector<sqlite::CatalogTable::Entry> catalogue;
    jet::SqliteStatement objects(
        file_.Get(),
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
        kProvider);
    while (objects.Step()) {
      std::string name = reinterpret_cast<const char*>(sqlite3_column_text(objects.Get(), 0));
      const bool view =
          std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(objects.Get(), 1))) ==
          "view";
      catalogue.push_back({name, view ? 5 : 1});
      std::shared_ptr<sqlite::SqliteFileTable> table;
      try {
        table = std::make_shared<sqlite::SqliteFileTable>(file_.Get(), name, view);
      } catch (const Error&) {
        continue;  // listed, but unreadable here: querying it fails as unknown
      }
      jet_.AddTable(std::move(table));
    }
    jet_.AddTable(std::make_shared<sqlite::CatalogTable>(std::move(catalogue)));
  }

  ResultSet Execute(const std::string& sql, const std::vector<Variant>& parameters) override {
    return jet_.Execute(sql, parameters);
  }

  ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) override {
    return jet_.OpenSchema(schema, restrictions);
  }

 private:
  sqlite::SqliteFile file_;  // outlives the engine, whose tables read it
  jet::JetDatabase jet_;
};

}  // namespace

std::unique_ptr<ProviderSession> OpenSqliteJetSession(const ConnectionString& connection) {
  return std::make_unique<SqliteJetSession>(connection.Get("Data Source"));
}

}  // namespace zelvik::ado
