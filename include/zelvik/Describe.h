#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelvik/Api.h"
#include "zelvik/Error.h"

namespace zelvik {

// What DescribeSource is asked to do; the defaults describe every table or
// sheet of the source.
struct DescribeOptions {
  std::string source;               // the source description, as a check is given it
  int16_t type = 1;                 // 0 SQL Server, 1 desktop database file, 2 workbook
  std::vector<std::string> tables;  // only these, in this order; empty: every one
  bool allowNulls = false;          // isnull="1" everywhere instead of what the data holds
  std::string encoding;             // "UTF-8" (empty: that, or the updated file's), "GB2312", "GBK"
  // The bytes of a configuration to update instead of writing a new one.
  std::optional<std::string> update;
  bool keepMissing = false;  // with update: keep facts whose table or sheet is gone
};

// A table, sheet or column that was not written, and why.
struct LeftOut {
  std::string table;
  std::string column;  // empty for a whole table or sheet
  std::string reason;
};

// One change an update made: what of which fact and field, from what to what.
struct ConfigurationChange {
  std::string fact;   // its OuterSourcetable
  std::string field;  // its outersource; empty for the fact itself
  std::string what;   // "fact removed", "field removed", "field added", or the attribute's name
  std::string from;
  std::string to;
};

struct DescribeReport {
  size_t tables = 0;   // facts written (or kept, by an update)
  size_t columns = 0;  // fields written (or kept)
  std::vector<LeftOut> leftOut;
  std::vector<ConfigurationChange> changes;
  // False when a table or sheet could not be read: it is left out (an update
  // keeps its fact unchanged) and the reason is among leftOut.
  bool complete = true;
};

// The source could not be opened, or its description not read: nothing
// was described. The description says why and never holds a password.
class ZELVIK_API SourceUnreadable : public Error {
 public:
  using Error::Error;
};

// The configuration, in the format the checks read, that describes the
// source as the checks see it, so that a check of the source against it
// finds nothing; with `update`, that configuration changed only where the
// source contradicts it. Returns the bytes of the file in its encoding.
// An update whose text cannot be parsed is an Error naming its line and
// column; a source that does not open is SourceUnreadable.
ZELVIK_API std::string DescribeSource(const DescribeOptions& options,
                                      DescribeReport* report = nullptr);

}  // namespace zelvik
