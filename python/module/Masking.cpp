#include "Masking.h"

#include <algorithm>

#include "zelvik/SourceDescription.h"

namespace zelvik::python {

void Secrets::AddConnectionString(const std::string& text) {
  // No source type: only the pieces labelled as secrets.
  for (std::string& value : SourceDescription(text, "").Secrets()) values_.push_back(value);
}

void Secrets::AddSourceDescription(const std::string& text, int type) {
  for (std::string& value : SourceDescription(text, std::to_string(type)).Secrets()) {
    values_.push_back(value);
  }
}

std::string Secrets::Masked(std::string text) const {
  // The longest first, so that a secret holding another goes whole.
  std::vector<std::string> values = values_;
  std::erase(values, std::string());
  std::ranges::sort(values,
                    [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& value : values) {
    for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 3)) {
      text.replace(at, value.size(), "***");
    }
  }
  return text;
}

}  // namespace zelvik::python
