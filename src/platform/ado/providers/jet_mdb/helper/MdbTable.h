#pragma once

#include <glib.h>
// glib first: mdbtools.h includes it inside extern "C".
#include <mdbtools.h>

#include <memory>
#include <string>
#include <vector>

#include "helper/TextDecoder.h"
#include "platform/jet/JetTable.h"

namespace zelvik::ado::mdb {

// What the tables of one file share: libmdb's handle, whose one page
// buffer every open scan reloads with its own page before it reads, and
// the text decoder.
struct MdbFileContext {
  MdbHandle* handle = nullptr;
  TextDecoder* text = nullptr;
  int characterWidth = 2;
};

// One table of an Access file as a source of the Jet SQL engine. Rows are
// read with their null flags, so NULL and '' stay apart; only the columns
// a query uses are decoded.
class MdbTable : public jet::Table {
 public:
  // Reads the table definition; fails with a zelvik::Error when it cannot.
  MdbTable(MdbFileContext& file, MdbCatalogEntry* entry, bool systemTable);
  ~MdbTable() override;

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  std::unique_ptr<jet::TableCursor> Scan(const std::vector<int>& columns) const override;
  std::string TableType() const override { return systemTable_ ? "SYSTEM TABLE" : "TABLE"; }

 private:
  class Cursor;
  // A scan keeps its place in a definition of its own: a join of the table
  // with itself, or a subquery over it, scans it twice at once.
  MdbTableDef* TakeDefinition() const;
  void ReturnDefinition(MdbTableDef* definition) const;

  MdbFileContext& file_;
  MdbCatalogEntry* entry_;
  MdbTableDef* definition_ = nullptr;
  mutable std::vector<MdbTableDef*> idle_;  // definitions no scan holds
  std::string name_;
  std::vector<ado::ColumnInfo> columns_;
  bool systemTable_;
};

}  // namespace zelvik::ado::mdb
