#pragma once

#include <glib.h>
// glib first: mdbtools.h includes it inside extern "C".
#include <mdbtools.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ado/jet_engine/JetTable.h"
#include "platform/ado/providers/desktop/access/helper/MdbPages.h"

namespace zelvik::ado::mdb {

// One table of an Access file as a source of the Jet SQL engine. Rows are
// read with their null flags, so NULL and '' stay apart; only the columns
// a query uses are decoded.
class MdbTable : public jet::Table {
 public:
  // Reads the table definition; fails with a zelvik::Error when it cannot,
  // or when a page it needs is missing or of the wrong kind.
  MdbTable(MdbFileContext& file, MdbCatalogEntry* entry, bool systemTable);
  ~MdbTable() override;

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  std::unique_ptr<jet::TableCursor> Scan(const std::vector<int>& columns) const override;
  // Reads only the rows that an indexed column's text asks for.
  std::unique_ptr<jet::TableCursor> ScanFiltered(const std::vector<int>& columns,
                                                 const jet::ScanFilter& filter) const override;
  std::string TableType() const override { return systemTable_ ? "SYSTEM TABLE" : "TABLE"; }

  // Keeps where the rows of each text of column `column` lie, A to Z taken
  // without regard to case, so that a statement looking one text up reads
  // those rows only: the checks look every configured table up in the
  // catalogue.
  void IndexTextColumn(int column);

 private:
  class Cursor;
  struct RowPosition {
    uint32_t page = 0;
    size_t row = 0;
  };
  // A scan keeps its place in a definition of its own: a join of the table
  // with itself, or a subquery over it, scans it twice at once.
  MdbTableDef* TakeDefinition() const;
  void ReturnDefinition(MdbTableDef* definition) const;

  MdbFileContext& file_;
  MdbCatalogEntry* entry_;
  MdbTableDef* definition_ = nullptr;
  std::string usageMap_;
  mutable std::vector<MdbTableDef*> idle_;  // definitions no scan holds
  std::string name_;
  std::vector<ado::ColumnInfo> columns_;
  bool systemTable_;
  int indexedColumn_ = -1;
  std::unordered_map<std::string, std::vector<RowPosition>> index_;
};

}  // namespace zelvik::ado::mdb
