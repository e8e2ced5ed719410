#include "Masking.h"

#include "zelvik/SourceDescription.h"

namespace zelvik::python {

void Secrets::AddConnectionString(const std::string& text) {
  for (std::string& value : ConnectionStringSecrets(text)) values_.push_back(std::move(value));
}

void Secrets::AddSourceDescription(const std::string& text, int type) {
  for (std::string& value : SourceDescription(text, std::to_string(type)).Secrets()) {
    values_.push_back(value);
  }
}

std::string Secrets::Masked(std::string text) const {
  return MaskSecrets(std::move(text), values_);
}

}  // namespace zelvik::python
