#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/jet_engine/JetTable.h"
#include "platform/ado/jet_engine/KnownNames.h"
#include "platform/ado/sqlite/SqliteFile.h"
#include "platform/ado/sqlite/StatementLimits.h"
#include "zelvik/Variant.h"

namespace zelvik::ado::sqlite {

// An SQLite file opened read-only as a desktop database file, with what
// its connections learn of it: its catalogue view, its views, the names of
// its tables and columns. Jet SQL runs natively on the file's own
// connection; only metadata and values are mapped to Jet's. No statement
// may change the file or the connection, so that one connection after
// another may use it.
class SqliteSource {
 public:
  // Fails with a zelvik::Error when the file cannot be opened.
  explicit SqliteSource(const std::string& path);

  // Each statement is held to the limits of SourceStatementLimits for this
  // file and the command time-out last given (30 s until one is).
  void SetCommandTimeout(int32_t seconds);
  ResultSet Execute(const std::string& jetSql, const std::vector<Variant>& parameters);
  ResultSet OpenSchema(int32_t schema, const std::vector<Variant>& restrictions);

 private:
  ResultSet ExecuteResolved(const std::string& sql, const std::vector<Variant>& parameters);
  const jet::KnownNames& Names();
  void LoadSchemaTables();

  SqliteFile file_;
  int64_t fileBytes_ = 0;
  StatementWatch watch_;
  std::set<std::string> views_;  // the file's views, lower case
  // Statements, texts emptied and parameters' kinds appended, whose criteria
  // compare no column that holds no text with a text.
  std::unordered_set<std::string> criteriaTyped_;
  jet::KnownNames names_;
  bool namesRead_ = false;
  std::vector<std::shared_ptr<const jet::TableDescription>> schemaTables_;
};

}  // namespace zelvik::ado::sqlite
