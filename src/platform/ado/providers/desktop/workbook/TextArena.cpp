#include "platform/ado/providers/desktop/workbook/TextArena.h"

#include <algorithm>
#include <cstring>

namespace zelvik::ado::excel {
namespace {

constexpr size_t kChunkSize = size_t{1} << 20;

}  // namespace

std::string_view TextArena::Keep(std::string_view text) {
  if (text.empty()) return std::string_view("");
  if (chunks_.empty() || size_ - used_ < text.size()) {
    size_ = std::max(kChunkSize, text.size());
    // Not zeroed: only the bytes written are ever read, and untouched pages stay free.
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(size_));
    used_ = 0;
  }
  char* place = chunks_.back().get() + used_;
  std::memcpy(place, text.data(), text.size());
  used_ += text.size();
  return {place, text.size()};
}

}  // namespace zelvik::ado::excel
