#pragma once

#include <map>
#include <set>
#include <string>

namespace zelvik::jet {

// The names of tables, views and columns that queries may use. SQLite
// matches names without regard to case for A to Z only; Jet, as the checks'
// own name comparisons, for the letters of every script.
class KnownNames {
 public:
  void Add(const std::string& name);
  // Turns every double-quoted name of `sql` that matches a known name only
  // when letters beyond A to Z are taken without regard to case into that
  // name's own spelling; quoted texts and the rest stay as they are.
  std::string Resolve(const std::string& sql) const;

 private:
  std::set<std::string> names_;
  std::map<std::string, std::string> byLowerCase_;  // the first name of each
};

}  // namespace zelvik::jet
