#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/ColumnInfo.h"

namespace zelvik::jet {

// One cell as a table source hands it to the SQL engine. Text and bytes
// point into storage that stays valid until the cursor moves on.
struct Cell {
  enum class Kind : uint8_t { Null, Integer, Real, Text, Blob };
  Kind kind = Kind::Null;
  int64_t integer = 0;
  double real = 0;
  std::string_view bytes;  // Text (UTF-8) or Blob

  static Cell Null() { return {}; }
  static Cell Integer(int64_t v) { return {Kind::Integer, v, 0, {}}; }
  static Cell Real(double v) { return {Kind::Real, 0, v, {}}; }
  static Cell Text(std::string_view v) { return {Kind::Text, 0, 0, v}; }
  static Cell Blob(std::string_view v) { return {Kind::Blob, 0, 0, v}; }
};

// Forward-only walk over the rows of a table.
class TableCursor {
 public:
  virtual ~TableCursor() = default;
  // Moves to the next row; false at the end. Called once before the first row.
  virtual bool Next() = 0;
  // Only columns named in the scan's column list are asked for.
  virtual Cell Value(int column) = 0;
  // The current row's position among all the table's rows, from 0. A cursor
  // that skips rows must say where it stands; -1 lets the engine number the
  // rows in the order they come.
  virtual int64_t RowNumber() const { return -1; }
};

// Rows a scan may leave out. The engine tests every row it gets again, so a
// source may ignore any condition, or all of them, and stay correct; what it
// must never do is skip a row that the condition might keep.
struct ScanFilter {
  enum class Test : uint8_t {
    IsNull,     // a row may be skipped when the column is not NULL
    IsNotNull,  // ... when it is NULL
    // ... when it is NULL or a text that differs from `text` even when ASCII
    // letter case is ignored: in length, or in a byte before any NUL byte.
    EqualsText,
  };
  struct Condition {
    int column = 0;
    Test test = Test::IsNull;
    std::string text;
  };
  std::vector<Condition> conditions;  // every one holds for a row kept
};

// What the schema rowsets tell of a table. Columns report what the Jet
// provider of the Windows data access layer reports for a recordset field.
class TableDescription {
 public:
  virtual ~TableDescription() = default;
  virtual const std::string& Name() const = 0;
  virtual const std::vector<ado::ColumnInfo>& Columns() const = 0;
  // TABLE_TYPE in the tables schema rowset: "TABLE", "VIEW", "SYSTEM TABLE".
  virtual std::string TableType() const { return "TABLE"; }
};

// A table that Jet SQL can read: a sheet, an Access table, a catalogue.
class Table : public TableDescription {
 public:
  // Scans every row; `columns` lists the positions the query reads (a
  // source may skip decoding the others).
  virtual std::unique_ptr<TableCursor> Scan(const std::vector<int>& columns) const = 0;
  // Like Scan, where the rows that fail `filter` may be skipped.
  virtual std::unique_ptr<TableCursor> ScanFiltered(const std::vector<int>& columns,
                                                    const ScanFilter&) const {
    return Scan(columns);
  }
  // The row count when known without a scan, else -1.
  virtual int64_t KnownRowCount() const { return -1; }
  // Without a scan, the rows where `column` reads as NULL or, with
  // `orEmptyText`, as an empty text; -1 when not known so.
  virtual int64_t KnownNullCount(int /*column*/, bool /*orEmptyText*/) const { return -1; }
};

}  // namespace zelvik::jet
