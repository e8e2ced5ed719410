#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/Provider.h"
#include "platform/ado/jet_engine/JetTable.h"
#include "platform/ado/sqlite/StatementLimits.h"
#include "zelvik/Variant.h"

struct sqlite3;

namespace zelvik::jet {

// Runs the Jet SQL that the checks send ([bracketed] names, TOP n, COUNT(*),
// IS NULL, = '') on an in-memory SQLite database whose tables are virtual
// tables over Table sources. Text compares without regard to letter case,
// in names and in values, as Jet does. Result columns that come straight
// from a table column report that column's ColumnInfo; computed ones
// (COUNT(*)) report what Jet reports for them.
class JetDatabase {
 public:
  explicit JetDatabase(std::string providerName);
  ~JetDatabase();
  JetDatabase(const JetDatabase&) = delete;
  JetDatabase& operator=(const JetDatabase&) = delete;

  // Tables are found by name without regard to letter case.
  void AddTable(std::shared_ptr<const Table> table);
  // Asked with the name that a statement uses but no added table or view
  // has; it may add tables or views and return true, and the statement is
  // then prepared again. So a source with many tables adds only those its
  // statements name.
  using TableFinder = std::function<bool(JetDatabase&, const std::string& name)>;
  void FindMissingTablesWith(TableFinder finder);
  // Makes `name` a view over one Jet SELECT (translated as Execute does);
  // its columns that come straight from a table column report that
  // column's ColumnInfo. The tables it reads may be added later.
  void AddView(const std::string& name, const std::string& jetSelect);
  // Holds each later statement to these limits; until then none holds.
  void SetStatementLimits(const ado::sqlite::StatementLimits& limits);
  // Runs one statement that only reads. Fails with a zelvik::Error naming
  // the provider and SQLite's reason; an unknown table fails with
  // errc::NoSuchTable, a statement that would write fails as well.
  ado::ResultSet Execute(const std::string& jetSql, const std::vector<Variant>& parameters);
  // The tables (ado::adSchemaTables) and columns (ado::adSchemaColumns)
  // schema rowsets of the added tables, as Jet lists them: tables by type
  // and name, columns by table and column name. Restrictions match names
  // without regard to letter case; an empty or null entry restricts nothing.
  ado::ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions) const;

 private:
  ado::ResultSet ExecuteOnce(const std::string& jetSql, const std::vector<Variant>& parameters);
  ado::ResultSet RunStatement(const std::string& sql, const std::vector<Variant>& parameters);

  struct State;
  std::unique_ptr<State> state_;
};

// Turns Jet's "SELECT TOP n ..." into SQLite's "... LIMIT n" and Jet's
// [bracketed names] (with "]]" for "]") into "quoted names", outside quoted
// text. Everything else passes unchanged.
std::string TranslateJetSql(const std::string& jetSql);

}  // namespace zelvik::jet
