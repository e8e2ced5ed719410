#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/jet_engine/JetTable.h"
#include "platform/ado/providers/desktop/workbook/TableRange.h"
#include "platform/ado/providers/desktop/workbook/WorkbookModel.h"

namespace zelvik::ado::excel {

// A worksheet or a named range as a table. Columns are typed by the type
// guess; a value of another type reads as NULL, as do empty and error cells.
// Rows are read straight from the model's column arrays.
class SheetTable : public jet::Table {
 public:
  SheetTable(std::shared_ptr<const WorkbookModel> model, std::string name, TableRange range);

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  std::unique_ptr<jet::TableCursor> Scan(const std::vector<int>& columns) const override;
  // Skips rows by their cells' kinds, and texts by length and ASCII case.
  std::unique_ptr<jet::TableCursor> ScanFiltered(const std::vector<int>& columns,
                                                 const jet::ScanFilter& filter) const override;
  int64_t KnownRowCount() const override { return range_.endRow - range_.firstDataRow; }
  // Counted from the kinds of the column's cells.
  int64_t KnownNullCount(int column, bool orEmptyText) const override;

  const std::vector<ColumnType>& Types() const { return types_; }

 private:
  class Cursor;

  std::shared_ptr<const WorkbookModel> model_;
  std::string name_;
  TableRange range_;
  std::vector<ado::ColumnInfo> columns_;
  std::vector<ColumnType> types_;
  std::vector<const SheetColumn*> cells_;  // by table column; null for one without cells
};

// The same table under another name: a sheet answers to its listed name
// ('My Sheet$') as well as to its plain one.
class TableAlias : public jet::Table {
 public:
  TableAlias(std::shared_ptr<const jet::Table> table, std::string name)
      : table_(std::move(table)), name_(std::move(name)) {}

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return table_->Columns(); }
  std::unique_ptr<jet::TableCursor> Scan(const std::vector<int>& columns) const override {
    return table_->Scan(columns);
  }
  std::unique_ptr<jet::TableCursor> ScanFiltered(const std::vector<int>& columns,
                                                 const jet::ScanFilter& filter) const override {
    return table_->ScanFiltered(columns, filter);
  }
  int64_t KnownRowCount() const override { return table_->KnownRowCount(); }
  int64_t KnownNullCount(int column, bool orEmptyText) const override {
    return table_->KnownNullCount(column, orEmptyText);
  }
  std::string TableType() const override { return table_->TableType(); }

 private:
  std::shared_ptr<const jet::Table> table_;
  std::string name_;
};

}  // namespace zelvik::ado::excel
