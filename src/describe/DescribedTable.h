#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ado/Recordset.h"

namespace zelvik::describe {

// A column as the column checks see it.
struct DescribedColumn {
  std::string name;       // as the source reports it
  int32_t type = 0;       // the data type code
  std::string typeClass;  // from the type class map; empty when the code has none
  // What the check compares with `length`: a text column's defined size,
  // a decimal one's "Precision,NumericScale"; empty where nothing is compared.
  std::string length;
  // What the provider reports, for database columns.
  int32_t definedSize = 0;
  uint8_t precision = 0;
  uint8_t numericScale = 0;
  // Why no configuration of this column can pass its check; empty when one can.
  std::string unconfigurable;
  // Counted as the null check counts, once asked: [0] nulls, [1] nulls or empty texts.
  std::optional<bool> holdsNulls[2];
};

// A table or sheet as a fact that names it is checked.
struct DescribedTable {
  enum class State {
    Found,           // the check finds it and reads its columns
    Missing,         // the check does not find it
    Unconfigurable,  // found, but no fact can pass its check
    Unreadable,      // reading it failed
  };

  std::string name;  // as a fact names it
  State state = State::Missing;
  std::string reason;                    // why it is not Found
  std::vector<DescribedColumn> columns;  // in the source's order
  bool isSheet = false;
  // A sheet without data rows is checked for the presence of its columns only.
  bool hasRows = true;

  // What the check searches for a configured column, and the name the
  // null count addresses the table by.
  std::shared_ptr<ado::Recordset> searched;
  std::string addressedAs;
  // Whether the null counts of its columns were asked for in one statement.
  bool countedTogether = false;
};

}  // namespace zelvik::describe
