#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zelvik::ado::mdb {

// Why an expression of a saved query has no form the query engine runs.
class Untranslatable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TranslatedExpression {
  std::string sql;                     // names [bracketed], for jet::TranslateJetSql
  std::vector<std::string> nameParts;  // the parts of a plain field reference (or T.*), else empty
};

// Turns one expression as a saved query stores it (Jet's operators and
// functions, "text" and #date# literals, Yes/No) into the engine's SQL.
// Throws Untranslatable with the reason.
TranslatedExpression TranslateJetExpression(const std::string& expression);

// A Like pattern of Jet (* ? and a one-character [list]) as a LIKE
// pattern with \ as escape; throws Untranslatable for # or a real list.
std::string LikePattern(const std::string& jetPattern);

// The value of a #date# literal as the engine stores dates: days since
// 30 December 1899 with the time as fraction. Month first, as Jet reads it.
double DateLiteralValue(const std::string& literal);

}  // namespace zelvik::ado::mdb
