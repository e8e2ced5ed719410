#pragma once

#include <string>
#include <vector>

namespace zelvik::python {

// The secrets of the connection texts one call was given, as the library
// finds them (zelvik::SourceDescription::Secrets), to be kept out of what
// the call hands back.
class Secrets {
 public:
  void AddConnectionString(const std::string& text);
  void AddSourceDescription(const std::string& text, int type);
  // `text` with every secret it holds as "***".
  std::string Masked(std::string text) const;

 private:
  std::vector<std::string> values_;
};

}  // namespace zelvik::python
