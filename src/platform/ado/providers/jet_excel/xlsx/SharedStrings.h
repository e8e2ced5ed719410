#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/providers/jet_excel/xlsx/ZipPackage.h"

namespace zelvik::ado::excel::xlsx {

// The shared string table: each item's text, rich-text runs joined and
// phonetic guides left out.
class SharedStrings {
 public:
  size_t Size() const { return ends_.size(); }
  std::string_view At(size_t index) const {
    const size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }
  void Append(std::string_view text) {
    text_ += text;
    ends_.push_back(text_.size());
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;
};

SharedStrings ReadSharedStrings(const ZipPackage& package, const std::string& partName);

}  // namespace zelvik::ado::excel::xlsx
