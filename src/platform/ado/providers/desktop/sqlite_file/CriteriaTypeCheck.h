#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "zelvik/Variant.h"

namespace zelvik::ado::sqlite {

// What the authorizer learns of a statement while it is prepared: the
// columns it reads from a table, a view or the catalogue, and whether it
// would change the connection (a setting, a transaction, an attached file).
struct ColumnRead {
  std::string database;
  std::string object;  // lower case
  std::string column;  // lower case
};
struct StatementReads {
  std::vector<ColumnRead> columns;
  bool changesConnection = false;
};

// Jet refuses to compare a column that does not hold text with a text value
// ("Data type mismatch in criteria expression"), where SQLite compares them
// quietly. This reads the compiled program of `sql` on the file `db`: a
// comparison of a value read from a table column whose declared type is not
// text with a text constant or text parameter fails with
// errc::CantConvertValue. Comparisons that SQLite turns into a seek on an
// index or on the rowid are not seen. A statement whose `reads` are all of
// columns declared as text cannot fail, and is not compiled again.
void CheckCriteriaTypes(sqlite3* db, const std::string& sql, const std::vector<Variant>& parameters,
                        const StatementReads& reads, const std::string& source);

}  // namespace zelvik::ado::sqlite
