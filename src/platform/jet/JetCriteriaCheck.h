#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/jet/JetModule.h"
#include "zelvik/Variant.h"

namespace zelvik::jet {

// Jet refuses to compare a column that does not hold text with a text value
// ("Data type mismatch in criteria expression"), where SQLite would quietly
// find nothing. This looks at the compiled program of `sql`: a comparison
// whose one operand is read from a non-text column of a Table and whose
// other is a text constant or a text parameter fails with
// errc::CantConvertValue.
void CheckCriteriaTypes(sqlite3* db, const std::string& sql, const std::vector<Variant>& parameters,
                        const JetModuleContext& context, const std::string& source);

}  // namespace zelvik::jet
