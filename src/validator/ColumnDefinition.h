#pragma once

#include <cstdint>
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

// The length comparisons of a database column, as the check makes them; a
// length text that is no whole number of 16 bits fails, as it does there.
// CHAR: the length text against the defined size.
bool SizeMatches(const std::string& lengthText, int32_t definedSize);
// DEC: "precision,scale" against the field's; pieces after the second are ignored.
bool PrecisionAndScaleMatch(const std::string& lengthText, uint8_t precision, uint8_t scale);

// ErrInfo of a column record: 00099 text + table + 00015 text + column + text of endKey.
std::string ColumnErrInfo(const std::string& table, const std::string& column, const char* endKey);
// ErrInfo of a missing column: 00099 text + table + 00025 text + column + "！" ("!" in a language
// other than Chinese).
std::string MissingColumnErrInfo(const std::string& table, const std::string& column);

}  // namespace zelvik::validator
