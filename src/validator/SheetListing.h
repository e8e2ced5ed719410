#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ado/Recordset.h"

namespace zelvik::validator {

// The driver lists a sheet whose name has a blank, a dash or a leading
// digit in apostrophes, the inner ones doubled; compared as listed, such a
// sheet could never be found.
std::string WithoutListingQuotes(const std::string& listed);

// The listed sheets by the name they compare as (blanks trimmed, letter
// case and listing apostrophes ignored), read once: a workbook of many
// sheets would otherwise fold every listed name again for each fact.
class SheetListing {
 public:
  explicit SheetListing(ado::Recordset& tables);

  // Every TABLE_NAME, in the order listed.
  const std::vector<std::string>& Listed() const { return listed_; }

  // The TABLE_NAME of the sheet: the name the workbook is addressed by,
  // since the configured one may match only once trimmed.
  std::optional<std::string> Find(const std::string& tableName) const;

 private:
  std::unordered_map<std::string, std::string> byFoldedName_;
  std::vector<std::string> listed_;
};

// A listed name as a configuration names it: without the listing
// apostrophes and the trailing "$" of a worksheet.
std::string ConfigurableName(const std::string& listed);

}  // namespace zelvik::validator
