#pragma once

#include <sql.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/providers/odbc/OdbcHandle.h"
#include "zelvik/Variant.h"

namespace zelvik::ado::odbc {

// Reads column `column` (from 1) of the statement's current row as the data
// access layer hands out a field of type `type`. Returns false, leaving
// `value` alone, when the driver refuses; its diagnostics then say why.
bool ReadValue(const Handle& statement, SQLUSMALLINT column, int32_t type, Variant& value);

// Parameters bound to a statement's "?" markers in order; the buffers live
// as long as this object, which must outlive the execution.
class BoundParameters {
 public:
  // Texts go as wide text, so that any script survives, and as long wide
  // text when longer than `longTextAbove` UTF-16 units (0: never); numbers
  // as numbers, Null and Empty as NULL. Returns false when the driver refuses.
  bool Bind(const Handle& statement, const std::vector<Variant>& parameters, size_t longTextAbove);

 private:
  struct Buffer {
    WideText text;
    int64_t integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
  };
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

}  // namespace zelvik::ado::odbc
