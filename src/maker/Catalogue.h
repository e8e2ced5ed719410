#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "zelvik/Variant.h"

namespace zelvik::maker {

// The texts of one language: lines KEY=TEXT, the first "=" separating;
// empty lines and lines starting with "#" ignored.
class Catalogue {
 public:
  // Fails with errc::ItemNotFound when the file cannot be read.
  static Catalogue Load(const std::filesystem::path& file);
  static Catalogue Parse(std::string_view content);

  std::optional<std::string> Find(std::string_view key) const;

 private:
  std::unordered_map<std::string, std::string> texts_;
};

// Replaces %1, %2, ... by the array's elements 1, 2, ...; a number the array
// does not hold stays as written.
std::string FillArguments(std::string_view text, const VariantArray& arguments);

}  // namespace zelvik::maker
