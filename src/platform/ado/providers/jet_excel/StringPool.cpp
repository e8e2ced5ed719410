#include "platform/ado/providers/jet_excel/StringPool.h"

#include <cstring>
#include <functional>
#include <limits>

#include "platform/ado/providers/jet_excel/WorkbookLimits.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

// What indexing one text takes beside its bytes: its view, its hash entry
// and slots, its place by shared number.
constexpr uint64_t kPerText = 48;

}  // namespace

uint32_t StringPool::Add(std::string_view text) {
  if (texts_.size() >= kUnseen - 1) {
    throw Error(errc::OutOfMemory, "the workbook holds too many distinct texts", "Workbook");
  }
  if (text.size() > maxTextLength_) ThrowTooLarge("one of its texts", maxTextLength_);
  bytes_ += text.size() + kPerText;
  if (bytes_ > maxBytes_) ThrowTooLarge("its texts", maxBytes_);
  texts_.push_back(arena_.Keep(text));
  if (text.size() >= lengths_.size()) lengths_.resize(text.size() + 1);
  lengths_[text.size()] = true;
  return static_cast<uint32_t>(texts_.size() - 1);
}

void StringPool::Grow() {
  std::vector<uint32_t> slots(slots_.empty() ? 1024 : slots_.size() * 2, 0);
  const size_t mask = slots.size() - 1;
  for (uint32_t position = 0; position < hashed_.size(); ++position) {
    size_t at = hashed_[position].hash & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = position + 1;
  }
  slots_ = std::move(slots);
}

uint32_t StringPool::Intern(std::string_view text) {
  if ((hashed_.size() + 1) * 2 > slots_.size()) Grow();
  const size_t hash = std::hash<std::string_view>{}(text);
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    const HashedText& hashed = hashed_[slots_[at] - 1];
    if (hashed.hash == hash && texts_[hashed.index] == text) return hashed.index;
  }
  const uint32_t index = Add(text);
  hashed_.push_back({hash, index});
  slots_[at] = static_cast<uint32_t>(hashed_.size());
  return index;
}

uint32_t StringPool::AddShared(uint32_t sharedIndex, std::string_view text) {
  const uint32_t index = Add(text);
  if (sharedIndex >= bySharedIndex_.size()) {
    bySharedIndex_.resize(std::max<size_t>(sharedIndex + 1, bySharedIndex_.size() * 2), kUnseen);
  }
  bySharedIndex_[sharedIndex] = index;
  return index;
}

}  // namespace zelvik::ado::excel
