#pragma once

#include <string>
#include <vector>

namespace zelvik::python {

// The passwords of the connection texts one call was given: the values of
// Password= and Pwd= pieces, and the fourth read piece of a SQL Server
// source description, whose labels are not read.
class Secrets {
 public:
  void AddConnectionString(const std::string& text);
  void AddSourceDescription(const std::string& text, int type);
  // `text` with every password it holds as "***".
  std::string Masked(std::string text) const;

 private:
  void Add(std::string value);
  std::vector<std::string> values_;
};

}  // namespace zelvik::python
