#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/workbook/TextArena.h"
#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"

namespace zelvik::ado::excel::xlsx {

// The shared string table: each item's text, rich-text runs joined and
// phonetic guides left out; what the table takes is bounded.
class SharedStrings {
 public:
  explicit SharedStrings(uint64_t mostBytes = UINT64_MAX) : mostBytes_(mostBytes) {}

  size_t Size() const { return texts_.size(); }
  std::string_view At(size_t index) const { return texts_[index]; }
  void Append(std::string_view text);

 private:
  TextArena arena_;
  std::vector<std::string_view> texts_;
  uint64_t bytes_ = 0;
  uint64_t mostBytes_;
};

SharedStrings ReadSharedStrings(const ZipPackage& package, const std::string& partName,
                                const WorkbookLimits& limits);

}  // namespace zelvik::ado::excel::xlsx
