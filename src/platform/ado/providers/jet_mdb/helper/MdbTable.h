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

// What the tables of one file share: libmdb's handle, whose page buffer
// allows one scan at a time, and the text decoder.
struct MdbFileContext {
  MdbHandle* handle = nullptr;
  TextDecoder* text = nullptr;
  int characterWidth = 2;
  bool scanning = false;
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
  MdbFileContext& file_;
  MdbTableDef* definition_ = nullptr;
  std::string name_;
  std::vector<ado::ColumnInfo> columns_;
  bool systemTable_;
};

}  // namespace zelvik::ado::mdb
