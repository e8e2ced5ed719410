#include "platform/ado/jet_engine/JetDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/ado/jet_engine/CountStatement.h"
#include "platform/ado/jet_engine/JetCriteriaCheck.h"
#include "platform/ado/jet_engine/JetModule.h"
#include "platform/ado/jet_engine/JetSchema.h"
#include "platform/ado/jet_engine/KnownNames.h"
#include "platform/ado/sqlite/DeclaredType.h"
#include "platform/ado/sqlite/SqliteStatement.h"
#include "platform/text/LetterCase.h"
#include "platform/text/SqlText.h"

namespace zelvik::jet {

struct JetDatabase::State {
  std::string provider;
  sqlite3* db = nullptr;
  JetModuleContext context;
  // As SQLite finds them: A to Z without regard to case, so no two differ
  // only in that.
  struct IgnoringCase {
    bool operator()(std::string_view a, std::string_view b) const {
      return std::ranges::lexicographical_compare(
          a, b, [](char x, char y) { return text::LowerByte(x) < text::LowerByte(y); });
    }
  };
  std::map<std::string, const Table*, IgnoringCase> tablesByName;
  std::set<std::string> loweredViewNames;
  KnownNames names;
  TableFinder findMissing;
  std::unique_ptr<ado::sqlite::StatementWatch> watch;

  ~State() {
    watch.reset();
    sqlite3_close(db);
  }

  ado::ColumnInfo Describe(sqlite3_stmt* statement, int i) const {
    const char* name = sqlite3_column_name(statement, i);
    ado::ColumnInfo info{name == nullptr ? "" : name};  // adEmpty: typed by value later
    const char* table = sqlite3_column_table_name(statement, i);
    const char* origin = sqlite3_column_origin_name(statement, i);
    if (table == nullptr || origin == nullptr) return info;
    auto found = tablesByName.find(table);
    if (found == tablesByName.end()) return info;
    for (const ado::ColumnInfo& column : found->second->Columns()) {
      if (column.name == origin) {
        ado::ColumnInfo direct = column;
        direct.name = info.name;
        return direct;
      }
    }
    return info;
  }

  // The count shortcut, a deliberate design: the row and null counts are
  // the statements the checks send most, and SQLite steps through a virtual
  // table row by row even to count it. A table that knows how many rows it
  // has answers SELECT COUNT(*) FROM a quoted (once bracketed) name at once,
  // as SQLite does for its own tables, and so, when it knows its cells (a
  // sheet does), a count of the rows where a column is NULL (or an empty
  // text). Only that statement's shape is answered so; any other, and any
  // count a table cannot answer, runs in SQLite, to the same number.
  std::optional<ado::ResultSet> CountWithoutScan(const std::string& sql) const {
    const std::optional<CountStatement> count = ParseCountStatement(sql);
    if (!count) return std::nullopt;
    const std::string& name = count->table;
    // Views are temporary: SQLite finds a view before a table of its name.
    if (loweredViewNames.contains(text::Lowered(name))) return std::nullopt;
    const auto found = tablesByName.find(name);
    if (found == tablesByName.end()) return std::nullopt;
    const int64_t rows = count->nullTest ? KnownNullCount(*found->second, *count->nullTest)
                                         : found->second->KnownRowCount();
    if (rows < 0) return std::nullopt;
    ado::ResultSet result;
    result.rows.push_back({ado::sqlite::IntegerValue(rows, ado::adEmpty)});
    result.columns.push_back(ado::sqlite::ComputedColumnInfo(count->count, result.rows, 0));
    return result;
  }

  // -1 where SQLite must run the statement: a column it would not find, or
  // find twice, and a text criterion on a column that holds none, which
  // fails as Jet fails it.
  static int64_t KnownNullCount(const Table& table, const CountStatement::NullTest& test) {
    const std::vector<ado::ColumnInfo>& columns = table.Columns();
    int found = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (!text::EqualsIgnoringCase(columns[i].name, test.column)) continue;
      if (found >= 0) return -1;
      found = static_cast<int>(i);
    }
    if (found < 0 || (test.orEmptyText && !ado::sqlite::IsTextType(columns[found].type))) return -1;
    return table.KnownNullCount(found, test.orEmptyText);
  }

  // A failure that a table source raised inside SQLite keeps its own number.
  [[noreturn]] void RethrowSourceFailure() const {
    try {
      std::rethrow_exception(context.sourceFailure);
    } catch (const Error&) {
      throw;
    } catch (const std::exception& e) {
      throw Error(errc::DataAccess, provider + ": reading a table failed: " + e.what(), provider);
    }
  }
};

JetDatabase::JetDatabase(std::string providerName) : state_(std::make_unique<State>()) {
  state_->provider = std::move(providerName);
  const int rc =
      sqlite3_open_v2(":memory:", &state_->db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK || RegisterJetModule(state_->db, state_->context) != SQLITE_OK) {
    throw ado::sqlite::SqliteError(state_->db, state_->provider, "the query engine cannot start");
  }
  // Bracketed names arrive double-quoted; SQLite would otherwise read a name
  // it cannot resolve as a text value, and a query on a missing column would
  // count instead of failing as Jet does.
  sqlite3_db_config(state_->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(state_->db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  state_->watch = std::make_unique<ado::sqlite::StatementWatch>(state_->db, state_->provider);
}

void JetDatabase::SetStatementLimits(const ado::sqlite::StatementLimits& limits) {
  state_->watch->SetLimits(limits);
}

JetDatabase::~JetDatabase() = default;

void JetDatabase::AddTable(std::shared_ptr<const Table> table) {
  const Table* source = table.get();
  const std::string index = std::to_string(state_->context.tables.size());
  state_->context.tables.push_back(std::move(table));
  const std::string sql =
      "CREATE VIRTUAL TABLE " + text::QuotedName(source->Name()) + " USING jet(" + index + ")";
  char* message = nullptr;
  // SQLite keeps names that begin with "sqlite_" to itself unless its schema
  // is writable; a sheet or an Access table may well be named so.
  sqlite3_db_config(state_->db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
  const int created = sqlite3_exec(state_->db, sql.c_str(), nullptr, nullptr, &message);
  sqlite3_db_config(state_->db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0, nullptr);
  if (created != SQLITE_OK) {
    std::string reason = message == nullptr ? "unknown reason" : message;
    sqlite3_free(message);
    const std::string what =
        state_->provider + ": the table '" + source->Name() + "' cannot be added: " + reason;
    state_->context.tables.pop_back();  // may be the table's last owner
    throw Error(errc::DataAccess, what, state_->provider);
  }
  state_->tablesByName[source->Name()] = source;
  state_->names.Add(source->Name());
  for (const ado::ColumnInfo& column : source->Columns()) state_->names.Add(column.name);
}

void JetDatabase::AddView(const std::string& name, const std::string& jetSelect) {
  const std::string sql =
      "CREATE TEMP VIEW " + text::QuotedName(name) + " AS " + TranslateJetSql(jetSelect);
  char* message = nullptr;
  if (sqlite3_exec(state_->db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string reason = message == nullptr ? "unknown reason" : message;
    sqlite3_free(message);
    throw Error(errc::DataAccess,
                state_->provider + ": the query '" + name + "' cannot be added: " + reason,
                state_->provider);
  }
  state_->loweredViewNames.insert(text::Lowered(name));
  state_->names.Add(name);
}

void JetDatabase::FindMissingTablesWith(TableFinder finder) {
  state_->findMissing = std::move(finder);
}

ado::ResultSet JetDatabase::Execute(const std::string& jetSql,
                                    const std::vector<Variant>& parameters) {
  std::set<std::string> looked;  // each missing name is asked for once
  for (;;) {
    try {
      return ExecuteOnce(jetSql, parameters);
    } catch (const Error& e) {
      const std::optional<std::string> missing = e.Number() == errc::NoSuchTable
                                                     ? ado::sqlite::MissingTableName(state_->db)
                                                     : std::nullopt;
      if (!missing || !state_->findMissing || !looked.insert(*missing).second ||
          !state_->findMissing(*this, *missing)) {
        throw;
      }
    }
  }
}

ado::ResultSet JetDatabase::ExecuteOnce(const std::string& jetSql,
                                        const std::vector<Variant>& parameters) {
  // Resolved anew each time: a table found since may give a name its spelling.
  const std::string sql = state_->names.Resolve(TranslateJetSql(jetSql));
  if (std::optional<ado::ResultSet> counted = state_->CountWithoutScan(sql)) return *counted;
  state_->context.sourceFailure = nullptr;
  return state_->watch->Run([&] { return RunStatement(sql, parameters); });
}

ado::ResultSet JetDatabase::RunStatement(const std::string& sql,
                                         const std::vector<Variant>& parameters) {
  try {
    ado::sqlite::SqliteStatement statement(state_->db, sql, state_->provider);
    // The sources are only read; nothing may change the tables or the engine.
    if (sqlite3_stmt_readonly(statement.Get()) == 0) {
      throw Error(errc::DataAccess,
                  state_->provider + ": the source is read-only and the statement would change it",
                  state_->provider);
    }
    statement.Bind(parameters);
    CheckCriteriaTypes(state_->db, sql, parameters, state_->context, state_->provider);
    std::vector<ado::ColumnInfo> columns;
    const int count = sqlite3_column_count(statement.Get());
    columns.reserve(count);
    for (int i = 0; i < count; ++i) columns.push_back(state_->Describe(statement.Get(), i));
    return ado::sqlite::ReadResult(statement, std::move(columns));
  } catch (const Error&) {
    if (state_->context.sourceFailure) state_->RethrowSourceFailure();
    throw;
  }
}

ado::ResultSet JetDatabase::OpenSchema(int32_t schema,
                                       const std::vector<Variant>& restrictions) const {
  return SchemaRowset(state_->context.tables, schema, restrictions, state_->provider);
}

}  // namespace zelvik::jet
