#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ado/Recordset.h"

namespace zelvik::validator {

// Pieces of the descriptions kept beside the records: what caused each one.
// They are for the people who read a check's output, so they name things
// as the configuration and the source do.

// 'name', as written.
std::string Quoted(const std::string& name);
// "'a', 'b', 'c'" (unquoted: "a, b, c"), the first 20 of them, then how
// many more.
std::string NameList(const std::vector<std::string>& names, bool quoted = true);
// "202 (adVarWChar, class CHAR)": a data type code as the data access layer
// names it, and its type class.
std::string TypeDescription(int32_t code, const std::string& typeClass);
// How many rows hold what the configuration forbids.
std::string ForbiddenValuesDetail(const std::string& count, bool alsoEmptyText);
// The names of a table's columns or a source's tables, to say which come
// near a name that was not found; made only once a name is missing.
class NearNames {
 public:
  explicit NearNames(std::vector<std::string> names);
  // "; the nearest: 'Shipment', 'Shipments2'": at most three names that
  // differ from `wanted` by a few letters, ignoring case, or hold it or
  // are held in it; empty when none does.
  std::string To(const std::string& wanted) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::u16string> folded_;
};
// The texts of one field of every row, from the first row on.
std::vector<std::string> ValuesOf(ado::Recordset& rows, const std::string& field);

}  // namespace zelvik::validator
