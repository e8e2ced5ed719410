#pragma once

#include <string>
#include <vector>

#include "platform/xml/Document.h"
#include "zelvik/ResultDocument.h"

namespace zelvik::validator {

// One record by attribute position, the order CreateErrorInfoNode writes
// (ErrID, Type, TypeValue, TableName, ColumnName, ErrInfo), without detail;
// fails with errc::SubscriptOutOfRange when the node has fewer than six.
ErrorRecord ReadErrorRecord(const xml::Node& error);

// The element records of a result document in document order; the details
// pair with them by position, and a record without one has none.
std::vector<ErrorRecord> ReadErrorRecords(const xml::Document& document,
                                          const std::vector<std::string>& details);

}  // namespace zelvik::validator
