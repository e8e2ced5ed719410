#pragma once

#include <string>
#include <vector>

#include "platform/xml/Document.h"

namespace zelvik::validator {

// One error record as its readers take it, with the description of what
// caused it, which is kept beside the result document and never in it.
struct ErrorRecord {
  std::string errId;
  std::string type;
  std::string typeValue;
  std::string tableName;
  std::string columnName;
  std::string errInfo;
  std::string detail;
};

// The records of a result document by attribute position, in document
// order; the details pair with them by position, and a record without one
// has none.
std::vector<ErrorRecord> ReadErrorRecords(const xml::Document& document,
                                          const std::vector<std::string>& details);

}  // namespace zelvik::validator
