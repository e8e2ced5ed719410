#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvik::jet {

// A statement that only counts the rows of one table, as the dialect step
// writes it: SELECT COUNT(*) FROM "name", keywords in any letter case, any
// spacing, perhaps a closing semicolon.
struct CountStatement {
  std::string count;  // "COUNT(*)" as written, the result column's name
  std::string table;  // the name, its doubled quotes undone
};

// Nothing when `sql` is any other statement. (Read by hand: building the
// pattern each process costs more than a small check's whole query.)
std::optional<CountStatement> ParseCountStatement(std::string_view sql);

}  // namespace zelvik::jet
