#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zelvik::validator {

// Data type code of the data access layer → "CHAR", "DEC", "INT" or "DATE".
class TypeClassMap {
 public:
  void Add(int32_t code, std::string typeClass) { classes_.emplace(code, std::move(typeClass)); }
  // The empty text for a code without a class, which matches no configured class.
  std::string ClassOf(int32_t code) const {
    auto found = classes_.find(code);
    return found == classes_.end() ? std::string() : found->second;
  }

 private:
  std::map<int32_t, std::string> classes_;
};

}  // namespace zelvik::validator
