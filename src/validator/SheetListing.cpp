#include "validator/SheetListing.h"

#include "validator/StringFunctions.h"

namespace zelvik::validator {

std::string WithoutListingQuotes(const std::string& listed) {
  if (listed.size() < 2 || listed.front() != '\'' || listed.back() != '\'') return listed;
  std::string name;
  for (size_t i = 1; i + 1 < listed.size(); ++i) {
    name += listed[i];
    if (listed[i] == '\'' && listed[i + 1] == '\'') ++i;
  }
  return name;
}

SheetListing::SheetListing(ado::Recordset& tables) {
  tables.MoveFirst();
  for (; !tables.EOF_(); tables.MoveNext()) {
    std::string name = tables.GetFields().Item("TABLE_NAME").Value().ToText();
    // The first listed sheet of a name is the one found.
    byFoldedName_.try_emplace(TrimBlanks(LowerCase(WithoutListingQuotes(name))), name);
    listed_.push_back(std::move(name));
  }
}

std::optional<std::string> SheetListing::Find(const std::string& tableName) const {
  auto found = byFoldedName_.find(TrimBlanks(LowerCase(tableName)));
  if (found == byFoldedName_.end()) return std::nullopt;
  return found->second;
}

std::string ConfigurableName(const std::string& listed) {
  std::string bare = WithoutListingQuotes(listed);
  if (!bare.empty() && bare.back() == '$') bare.pop_back();
  return bare;
}

}  // namespace zelvik::validator
