#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/Field.h"

namespace zelvik::ado {

class Connection;

// A client-side recordset: all rows are held, so RecordCount is exact.
// A recordset that comes from Connection::Execute or OpenSchema stands on
// its first row.
class Recordset {
 public:
  Recordset() = default;
  explicit Recordset(ResultSet result);

  // Runs the query on the open connection; cursorType, lockType and options
  // -1 mean "unspecified" and are the only values callers pass.
  void Open(const std::string& source, Connection& connection, int32_t cursorType = -1,
            int32_t lockType = -1, int32_t options = -1);
  void Close();
  bool IsOpen() const noexcept { return open_; }

  int32_t RecordCount() const;
  bool EOF_() const;  // NOLINT(readability-identifier-naming): EOF is a macro of <cstdio>
  bool BOF() const;
  void MoveFirst();
  void MoveNext();
  Fields GetFields() const { return Fields(*this); }

  // Used by Field and Fields.
  const ResultSet& Result() const;
  int64_t Position() const noexcept { return position_; }

 private:
  void RequireOpen() const;
  ResultSet result_;
  int64_t position_ = 0;
  bool open_ = false;
};

}  // namespace zelvik::ado
