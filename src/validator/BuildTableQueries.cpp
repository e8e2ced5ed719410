#include "validator/SqlText.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

void ValidateDataSource::BuildTableQueries(const std::string& tableName) {
  if (SourceTypeInput_ == "0") {
    TableExistsSql_ = "SELECT COUNT(*) FROM dbo.sysobjects WHERE id = object_id(" +
                      UnicodeTextLiteral("[dbo]." + BracketedName(tableName)) +
                      ") AND OBJECTPROPERTY(id, N'IsUserTable') = 1";
  } else if (SourceTypeInput_ == "1") {
    // Only tables (1 local, 4 and 6 linked) and queries (5): desktop files
    // routinely name a form or a macro after its table, and counting those
    // would report a present table as missing.
    TableExistsSql_ = "SELECT COUNT(*) FROM msysobjects WHERE name = " + TextLiteral(tableName) +
                      " AND Type IN (1, 4, 5, 6)";
  }
  TableSampleSql_ = "SELECT TOP 1 * FROM " + BracketedName(tableName);
}

}  // namespace zelvik::validator
