#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelvik::ado {

// A connection string split into its key=value pairs. Keys match without
// regard to letter case; values keep their text (a braced or quoted value
// loses its braces or quotes).
class ConnectionString {
 public:
  static ConnectionString Parse(const std::string& text);

  std::optional<std::string> Find(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& fallback = {}) const;
  const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace zelvik::ado
