#include "platform/ado/providers/desktop/sqlite_file/SqliteSource.h"

#include <filesystem>
#include <system_error>

#include "platform/ado/jet_engine/JetDatabase.h"
#include "platform/ado/jet_engine/JetSchema.h"
#include "platform/ado/sqlite/SourceStatementLimits.h"
#include "platform/ado/providers/desktop/sqlite_file/CriteriaTypeCheck.h"
#include "platform/ado/providers/desktop/sqlite_file/SqliteFileTable.h"
#include "platform/ado/providers/desktop/sqlite_file/TextComparison.h"
#include "platform/ado/sqlite/DeclaredType.h"
#include "platform/ado/sqlite/SqliteStatement.h"
#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado::sqlite {
namespace {

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

// The file's own tables and views, without SQLite's.
constexpr const char* kUserObjects =
    "FROM main.sqlite_master WHERE type IN ('table', 'view') "
    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

// In the temporary schema, which unqualified names look in first, so that a
// table of the file with that name cannot hide it; the temporary schema is
// writable on a read-only connection. Copied once per source, with an index
// on the name: the checks look one name up per table, and a view would scan
// the whole catalogue each time.
const std::string kCatalogue =
    std::string(
        "CREATE TEMP TABLE msysobjects(Name TEXT COLLATE NOCASE, Type INTEGER);"
        "INSERT INTO temp.msysobjects SELECT name, CASE type WHEN 'view' THEN 5 ELSE 1 END ") +
    kUserObjects + ";CREATE INDEX temp.msysobjects_by_name ON msysobjects(Name);";

std::string Text(sqlite3_stmt* row, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
  return text == nullptr ? "" : text;
}

void Run(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw Error(errc::DataAccess, std::string(kProvider) + ": the source cannot be read: " + reason,
                kProvider);
  }
}

int RecordRead(void* context, int action, const char* object, const char* column,
               const char* database, const char* innerView) {
  auto& reads = *static_cast<StatementReads*>(context);
  switch (action) {
    case SQLITE_PRAGMA:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      reads.changesConnection = true;
      return SQLITE_DENY;
    default:
      break;
  }
  // Reads inside a view are the view's business; only the statement's own count.
  if (action == SQLITE_READ && innerView == nullptr && object != nullptr && column != nullptr) {
    reads.columns.push_back(
        {database == nullptr ? "" : database, text::Lowered(object), text::Lowered(column)});
  }
  return SQLITE_OK;
}

// One read transaction over a run of the source's own statements, so that
// SQLite takes its lock and looks for a journal once, not per statement.
class ReadTransaction {
 public:
  explicit ReadTransaction(sqlite3* db) : db_(db) { Run(db_, "BEGIN"); }
  ~ReadTransaction() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  sqlite3* db_;
};

[[noreturn]] void RefuseChange() {
  throw Error(
      errc::DataAccess,
      std::string(kProvider) + ": the source is read-only and the statement would change it",
      kProvider);
}

// A result column straight from a table column reports that column's
// declared type; one that reads a view's computed column reports "none";
// the catalogue's columns report their own; the rest are computed here and
// typed by their values.
ColumnInfo Describe(sqlite3_stmt* statement, int i, const std::vector<ColumnRead>& reads,
                    const std::set<std::string>& views) {
  const std::string name = sqlite3_column_name(statement, i);
  const std::string lowered = text::Lowered(name);
  for (const ColumnRead& read : reads) {
    if (read.column != lowered) continue;
    if (read.database == "temp" && read.object == "msysobjects") {
      for (ColumnInfo info : CatalogColumns()) {
        if (text::Lowered(info.name) == lowered) {
          info.name = name;
          return info;
        }
      }
    }
  }
  if (sqlite3_column_origin_name(statement, i) != nullptr) {
    return ColumnInfoFromDeclaredType(name, sqlite3_column_decltype(statement, i));
  }
  for (const ColumnRead& read : reads) {
    if (read.column == lowered && read.database == "main" && views.contains(read.object)) {
      return ColumnInfoFromDeclaredType(name, nullptr);
    }
  }
  return ColumnInfo{name};
}

}  // namespace

SqliteSource::SqliteSource(const std::string& path)
    : file_(path, /*readOnly=*/true, kProvider, /*busyMilliseconds=*/200),
      watch_(file_.Get(), kProvider) {
  std::error_code unknown;
  fileBytes_ = static_cast<int64_t>(std::filesystem::file_size(path, unknown));
  SetCommandTimeout(30);
  sqlite3* db = file_.Get();
  // Bracketed names arrive double-quoted; a name that resolves to nothing
  // must fail as Jet does, not read as a text value.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  Run(db, "PRAGMA temp_store = MEMORY");
  Run(db, kCatalogue);
  sqlite::SqliteStatement views(
      db, std::string("SELECT name ") + kUserObjects + " AND type = 'view'", kProvider);
  while (views.Step()) views_.insert(text::Lowered(Text(views.Get(), 0)));
}

void SqliteSource::SetCommandTimeout(int32_t seconds) {
  watch_.SetLimits(SourceStatementLimits(seconds, fileBytes_));
}

ResultSet SqliteSource::Execute(const std::string& jetSql, const std::vector<Variant>& parameters) {
  const std::string sql = CompareTextIgnoringCase(Names().Resolve(jet::TranslateJetSql(jetSql)));
  return watch_.Run([&] { return ExecuteResolved(sql, parameters); });
}

ResultSet SqliteSource::ExecuteResolved(const std::string& sql,
                                        const std::vector<Variant>& parameters) {
  sqlite3* db = file_.Get();
  StatementReads reads;
  sqlite3_set_authorizer(db, RecordRead, &reads);
  std::unique_ptr<sqlite::SqliteStatement> statement;
  try {
    statement = std::make_unique<sqlite::SqliteStatement>(db, sql, kProvider);
  } catch (...) {
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (reads.changesConnection) RefuseChange();
    throw;
  }
  sqlite3_set_authorizer(db, nullptr, nullptr);
  // The file is opened read-only; this keeps the catalogue and the
  // temporary schema as they are too.
  if (sqlite3_stmt_readonly(statement->Get()) == 0) RefuseChange();
  statement->Bind(parameters);
  // The existence check sends one statement per table that differs only in
  // the name it looks for: its criteria are looked at once.
  std::string shape = WithEmptyTexts(sql);
  for (const Variant& parameter : parameters) {
    shape += parameter.Kind() == VariantKind::Text ? 'T' : 'V';
  }
  if (!criteriaTyped_.contains(shape)) {
    CheckCriteriaTypes(db, sql, parameters, reads, kProvider);
    criteriaTyped_.insert(std::move(shape));
  }
  std::vector<ColumnInfo> columns;
  const int count = sqlite3_column_count(statement->Get());
  columns.reserve(count);
  for (int i = 0; i < count; ++i) {
    columns.push_back(Describe(statement->Get(), i, reads.columns, views_));
  }
  return sqlite::ReadResult(*statement, std::move(columns));
}

ResultSet SqliteSource::OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) {
  if (schemaTables_.empty()) LoadSchemaTables();
  return jet::SchemaRowset(schemaTables_, schema, restrictions, kProvider);
}

// The file's tables and views and their columns, read when the first
// statement comes.
const jet::KnownNames& SqliteSource::Names() {
  if (namesRead_) return names_;
  sqlite3* db = file_.Get();
  const ReadTransaction reading(db);
  std::vector<std::string> objects;
  sqlite::SqliteStatement listed(db, std::string("SELECT name ") + kUserObjects, kProvider);
  while (listed.Step()) objects.push_back(Text(listed.Get(), 0));
  for (const std::string& object : objects) {
    names_.Add(object);
    try {
      sqlite::SqliteStatement columns(db, "SELECT name FROM pragma_table_info(?)", kProvider);
      columns.Bind({Variant(object)});
      while (columns.Step()) names_.Add(Text(columns.Get(), 0));
    } catch (const Error&) {
      // A view over what the file no longer has: no columns to name.
    }
  }
  namesRead_ = true;
  return names_;
}

void SqliteSource::LoadSchemaTables() {
  sqlite::SqliteStatement objects(
      file_.Get(), std::string("SELECT name, type ") + kUserObjects + " ORDER BY name", kProvider);
  while (objects.Step()) {
    const std::string name = Text(objects.Get(), 0);
    const bool view = Text(objects.Get(), 1) == "view";
    try {
      schemaTables_.push_back(std::make_shared<SqliteFileTable>(file_.Get(), name, view));
    } catch (const Error&) {
      continue;  // listed in the catalogue, but unreadable here
    }
  }
  schemaTables_.push_back(std::make_shared<CatalogTable>());
}

}  // namespace zelvik::ado::sqlite
