#pragma once

#include <string>

#include "platform/xml/Document.h"

namespace zelvik::validator {

// One checked column definition of a fact, in the forms the checks compare.
struct ColumnDefinition {
  std::string name;           // outersource as configured: records carry it unchanged
  std::string key;            // the name lower-cased
  std::string expectedClass;  // sourcetype upper-cased
  std::string nullRule;       // isnull upper-cased; "0" asks for the null check
  std::string lengthText;     // length as configured
};

// A direct child of a fact named exactly "field" or "dimfield" whose caltype
// is not exactly "NOTAKE". Reads caltype only from those two; a missing one fails.
bool IsCheckedColumn(const xml::Node& node);
// Reads outersource, sourcetype, isnull and length, in this order; a missing
// attribute fails.
ColumnDefinition ReadColumnDefinition(const xml::Node& node);

// ErrInfo of a column record: 00099 text + table + 00015 text + column + text of endKey.
std::string ColumnErrInfo(const std::string& table, const std::string& column, const char* endKey);
// ErrInfo of a missing column: 00099 text + table + 00025 text + column + "！" ("!" in a language
// other than Chinese).
std::string MissingColumnErrInfo(const std::string& table, const std::string& column);

}  // namespace zelvik::validator
