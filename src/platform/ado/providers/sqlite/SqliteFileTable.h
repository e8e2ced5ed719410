#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/jet/JetTable.h"

namespace zelvik::ado::sqlite {

// A table or view of an SQLite file as the schema rowsets describe it (the
// queries themselves run on the file's own connection); a scan reads only
// the columns asked for.
class SqliteFileTable : public jet::Table {
 public:
  // Fails when the object cannot be read (for example a virtual table whose
  // module this build lacks).
  SqliteFileTable(sqlite3* db, std::string name, bool view);

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  std::unique_ptr<jet::TableCursor> Scan(const std::vector<int>& columns) const override;
  std::string TableType() const override { return view_ ? "VIEW" : "TABLE"; }

 private:
  sqlite3* db_;
  std::string name_;
  bool view_;
  std::vector<ado::ColumnInfo> columns_;
  std::vector<std::string> sqlNames_;  // the columns as SQLite names them
};

// The columns of a file's msysobjects: Name, Type.
const std::vector<ado::ColumnInfo>& CatalogColumns();

// A small fixed table of names and numbers: the file's msysobjects.
class CatalogTable : public jet::Table {
 public:
  struct Entry {
    std::string name;
    int64_t type;
  };
  explicit CatalogTable(std::vector<Entry> entries);

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return CatalogColumns(); }
  std::unique_ptr<jet::TableCursor> Scan(const std::vector<int>& columns) const override;
  int64_t KnownRowCount() const override { return static_cast<int64_t>(entries_.size()); }
  std::string TableType() const override { return "SYSTEM TABLE"; }

 private:
  std::string name_ = "MSysObjects";
  std::vector<Entry> entries_;
};

}  // namespace zelvik::ado::sqlite
