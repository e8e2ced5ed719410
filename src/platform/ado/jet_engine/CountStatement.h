#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvik::jet {

// A statement that only counts the rows of one table, as the dialect step
// writes it: SELECT COUNT(*) FROM "name", keywords in any letter case, any
// spacing, perhaps a closing semicolon; or those rows where one column is
// NULL: ... WHERE "column" IS NULL, perhaps OR "column" = ''.
struct CountStatement {
  struct NullTest {
    std::string column;
    bool orEmptyText = false;
  };
  std::string count;  // "COUNT(*)" as written, the result column's name
  std::string table;  // the names, their doubled quotes undone
  std::optional<NullTest> nullTest;
};

// Nothing when `sql` is any other statement. (Read by hand: building the
// pattern each process costs more than a small check's whole query.)
std::optional<CountStatement> ParseCountStatement(std::string_view sql);

}  // namespace zelvik::jet
