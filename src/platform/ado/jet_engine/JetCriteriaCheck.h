#pragma once

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/ColumnInfo.h"
#include "platform/ado/jet_engine/JetModule.h"
#include "zelvik/Variant.h"

namespace zelvik::jet {

// One step of a compiled program, as EXPLAIN lists it.
struct ProgramStep {
  std::string opcode;
  int p1, p2, p3;
  std::string p4;
};

// A table column that a program reads.
struct ReadColumn {
  std::string table;
  ado::ColumnInfo column;
};

// The column at position `column` of what the cursor opened by `open`
// reads; nothing when it is no table column.
using ColumnOfCursor =
    std::function<std::optional<ReadColumn>(const ProgramStep& open, int column)>;

// Jet refuses to compare a column that does not hold text with a text value
// ("Data type mismatch in criteria expression"), where SQLite compares them
// quietly. This looks at the compiled program of `sql`: a comparison whose
// one operand was read by a `readOpcode` step through a cursor that an
// `openOpcode` step opened, and whose other is a text constant or a text
// parameter, fails with errc::CantConvertValue when `describe` names a
// column that does not hold text. Comparisons that SQLite turns into a seek
// are not seen.
void CheckTextComparisons(sqlite3* db, const std::string& sql,
                          const std::vector<Variant>& parameters, const std::string& source,
                          std::string_view openOpcode, std::string_view readOpcode,
                          const ColumnOfCursor& describe);

// The same for statements over the Tables of the Jet module.
void CheckCriteriaTypes(sqlite3* db, const std::string& sql, const std::vector<Variant>& parameters,
                        const JetModuleContext& context, const std::string& source);

}  // namespace zelvik::jet
