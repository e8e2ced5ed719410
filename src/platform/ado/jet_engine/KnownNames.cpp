#include "platform/ado/jet_engine/KnownNames.h"

#include <algorithm>

#include "platform/text/SqlText.h"
#include "platform/text/Unicode.h"

namespace zelvik::jet {

void KnownNames::Add(const std::string& name) {
  names_.insert(name);
  byLowerCase_.emplace(text::UnicodeLower(name), name);
}

std::string KnownNames::Resolve(const std::string& sql) const {
  std::string resolved;
  resolved.reserve(sql.size());
  for (size_t i = 0; i < sql.size();) {
    const char quote = sql[i];
    if (quote != '"' && quote != '\'') {
      resolved += sql[i++];
      continue;
    }
    std::string inner;  // the quoted text, a doubled quote standing for one
    size_t end = i + 1;
    for (; end < sql.size(); ++end) {
      if (sql[end] != quote) {
        inner += sql[end];
      } else if (end + 1 < sql.size() && sql[end + 1] == quote) {
        inner += sql[++end];
      } else {
        break;
      }
    }
    end = std::min(end + 1, sql.size());
    const auto known = quote == '"' && !names_.contains(inner)
                           ? byLowerCase_.find(text::UnicodeLower(inner))
                           : byLowerCase_.end();
    if (known == byLowerCase_.end()) {
      resolved.append(sql, i, end - i);
    } else {
      resolved += text::QuotedName(known->second);
    }
    i = end;
  }
  return resolved;
}

}  // namespace zelvik::jet
