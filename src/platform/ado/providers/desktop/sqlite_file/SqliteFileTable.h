#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/ado/jet_engine/JetTable.h"

namespace zelvik::ado::sqlite {

// A table or view of an SQLite file as the schema rowsets describe it; the
// queries themselves run on the file's own connection.
class SqliteFileTable : public jet::TableDescription {
 public:
  // Fails when the object cannot be read (for example a virtual table whose
  // module this build lacks).
  SqliteFileTable(sqlite3* db, std::string name, bool view);

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  std::string TableType() const override { return view_ ? "VIEW" : "TABLE"; }

 private:
  std::string name_;
  bool view_;
  std::vector<ado::ColumnInfo> columns_;
};

// The columns of a file's msysobjects: Name, Type.
const std::vector<ado::ColumnInfo>& CatalogColumns();

// The file's msysobjects as the schema rowsets describe it.
class CatalogTable : public jet::TableDescription {
 public:
  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return CatalogColumns(); }
  std::string TableType() const override { return "SYSTEM TABLE"; }

 private:
  std::string name_ = "MSysObjects";
};

}  // namespace zelvik::ado::sqlite
