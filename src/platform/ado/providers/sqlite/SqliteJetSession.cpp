#include "platform/ado/providers/sqlite/SqliteJetSession.h"

#include <set>

#include "platform/ado/providers/sqlite/CriteriaTypeCheck.h"
#include "platform/ado/providers/sqlite/DeclaredType.h"
#include "platform/ado/providers/sqlite/SqliteFile.h"
#include "platform/ado/providers/sqlite/SqliteFileTable.h"
#include "platform/ado/providers/sqlite/TextComparison.h"
#include "platform/jet/JetDatabase.h"
#include "platform/jet/JetSchema.h"
#include "platform/jet/KnownNames.h"
#include "platform/jet/SqliteStatement.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

// The file's own tables and views, without SQLite's.
constexpr const char* kUserObjects =
    "FROM main.sqlite_master WHERE type IN ('table', 'view') "
    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

// In the temporary schema, which unqualified names look in first, so that a
// table of the file with that name cannot hide it; the temporary schema is
// writable on a read-only connection.
const std::string kCatalogue =
    std::string(
        "CREATE TEMP VIEW msysobjects AS SELECT name COLLATE NOCASE AS Name, "
        "CASE type WHEN 'view' THEN 5 ELSE 1 END AS Type ") +
    kUserObjects;

std::string Text(sqlite3_stmt* row, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
  return text == nullptr ? "" : text;
}

void Run(sqlite3* db, const std::string& sql) {
  jet::SqliteStatement statement(db, sql, kProvider);
  while (statement.Step()) {
  }
}

// A column a statement reads from a view, the catalogue or a table, as the
// authorizer reports it while the statement is prepared.
struct ColumnRead {
  std::string database;
  std::string object;  // lower case
  std::string column;  // lower case
};

int RecordRead(void* reads, int action, const char* object, const char* column,
               const char* database, const char* innerView) {
  // Reads inside a view are the view's business; only the statement's own count.
  if (action == SQLITE_READ && innerView == nullptr && object != nullptr && column != nullptr) {
    static_cast<std::vector<ColumnRead>*>(reads)->push_back(
        {database == nullptr ? "" : database, text::Lowered(object), text::Lowered(column)});
  }
  return SQLITE_OK;
}

// Runs Jet SQL natively on the file's own connection: the file's tables are
// read by SQLite itself, and only metadata and values are mapped to Jet's.
class SqliteJetSession : public ProviderSession {
 public:
  explicit SqliteJetSession(const std::string& path) : file_(path, /*readOnly=*/true, kProvider) {
    sqlite3* db = file_.Get();
    // Bracketed names arrive double-quoted; a name that resolves to nothing
    // must fail as Jet does, not read as a text value.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    Run(db, "PRAGMA temp_store = MEMORY");
    Run(db, kCatalogue);
    jet::SqliteStatement views(
        db, std::string("SELECT name ") + kUserObjects + " AND type = 'view'", kProvider);
    while (views.Step()) views_.insert(text::Lowered(Text(views.Get(), 0)));
  }

  ResultSet Execute(const std::string& jetSql, const std::vector<Variant>& parameters) override {
    sqlite3* db = file_.Get();
    const std::string sql =
        sqlite::CompareTextIgnoringCase(Names().Resolve(jet::TranslateJetSql(jetSql)));
    std::vector<ColumnRead> reads;
    sqlite3_set_authorizer(db, RecordRead, &reads);
    std::unique_ptr<jet::SqliteStatement> statement;
    try {
      statement = std::make_unique<jet::SqliteStatement>(db, sql, kProvider);
    } catch (...) {
      sqlite3_set_authorizer(db, nullptr, nullptr);
      throw;
    }
    sqlite3_set_authorizer(db, nullptr, nullptr);
    // The file is opened read-only; this keeps the catalogue and the
    // temporary schema as they are too.
    if (sqlite3_stmt_readonly(statement->Get()) == 0) {
      throw Error(
          errc::DataAccess,
          std::string(kProvider) + ": the source is read-only and the statement would change it",
          kProvider);
    }
    statement->Bind(parameters);
    sqlite::CheckCriteriaTypes(db, sql, parameters, kProvider);
    std::vector<ColumnInfo> columns;
    const int count = sqlite3_column_count(statement->Get());
    columns.reserve(count);
    for (int i = 0; i < count; ++i) columns.push_back(Describe(statement->Get(), i, reads));
    return jet::ReadResult(*statement, std::move(columns));
  }

  ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) override {
    if (schemaTables_.empty()) LoadSchemaTables();
    return jet::SchemaRowset(schemaTables_, schema, restrictions, kProvider);
  }

 private:
  // The file's tables and views and their columns, read when the first
  // statement comes.
  const jet::KnownNames& Names() {
    if (namesRead_) return names_;
    sqlite3* db = file_.Get();
    std::vector<std::string> objects;
    jet::SqliteStatement listed(db, std::string("SELECT name ") + kUserObjects, kProvider);
    while (listed.Step()) objects.push_back(Text(listed.Get(), 0));
    for (const std::string& object : objects) {
      names_.Add(object);
      try {
        jet::SqliteStatement columns(db, "SELECT name FROM pragma_table_info(?)", kProvider);
        columns.Bind({Variant(object)});
        while (columns.Step()) names_.Add(Text(columns.Get(), 0));
      } catch (const Error&) {
        // A view over what the file no longer has: no columns to name.
      }
    }
    namesRead_ = true;
    return names_;
  }

  // A result column straight from a table column reports that column's
  // declared type; one that reads a view's computed column reports "none";
  // the catalogue's columns report their own; the rest are computed here and
  // typed by their values.
  ColumnInfo Describe(sqlite3_stmt* statement, int i, const std::vector<ColumnRead>& reads) const {
    const std::string name = sqlite3_column_name(statement, i);
    const std::string lowered = text::Lowered(name);
    for (const ColumnRead& read : reads) {
      if (read.column != lowered) continue;
      if (read.database == "temp" && read.object == "msysobjects") {
        for (ColumnInfo info : sqlite::CatalogColumns()) {
          if (text::Lowered(info.name) == lowered) {
            info.name = name;
            return info;
          }
        }
      }
    }
    if (sqlite3_column_origin_name(statement, i) != nullptr) {
      return sqlite::ColumnInfoFromDeclaredType(name, sqlite3_column_decltype(statement, i));
    }
    for (const ColumnRead& read : reads) {
      if (read.column == lowered && read.database == "main" && views_.contains(read.object)) {
        return sqlite::ColumnInfoFromDeclaredType(name, nullptr);
      }
    }
    return ColumnInfo{name};
  }

  void LoadSchemaTables() {
    jet::SqliteStatement objects(
        file_.Get(), std::string("SELECT name, type ") + kUserObjects + " ORDER BY name",
        kProvider);
    while (objects.Step()) {
      const std::string name = Text(objects.Get(), 0);
      const bool view = Text(objects.Get(), 1) == "view";
      try {
        schemaTables_.push_back(std::make_shared<sqlite::SqliteFileTable>(file_.Get(), name, view));
      } catch (const Error&) {
        continue;  // listed in the catalogue, but unreadable here
      }
    }
    schemaTables_.push_back(std::make_shared<sqlite::CatalogTable>());
  }

  sqlite::SqliteFile file_;
  std::set<std::string> views_;  // the file's views, lower case
  jet::KnownNames names_;
  bool namesRead_ = false;
  std::vector<std::shared_ptr<const jet::TableDescription>> schemaTables_;
};

}  // namespace

std::unique_ptr<ProviderSession> OpenSqliteJetSession(const ConnectionString& connection) {
  return std::make_unique<SqliteJetSession>(connection.Get("Data Source"));
}

}  // namespace zelvik::ado
