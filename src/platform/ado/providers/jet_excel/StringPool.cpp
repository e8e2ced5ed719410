#include "platform/ado/providers/jet_excel/StringPool.h"

#include <cstring>
#include <functional>
#include <limits>

#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

constexpr size_t kChunkSize = size_t{1} << 20;
constexpr uint32_t kUnseen = std::numeric_limits<uint32_t>::max();

}  // namespace

std::string_view StringPool::Store(std::string_view text) {
  // Never a null pointer: readers of an empty text must still see a text.
  if (text.empty()) return std::string_view("");
  if (chunks_.empty() || chunkSize_ - chunkUsed_ < text.size()) {
    const size_t size = std::max(kChunkSize, text.size());
    // Not zeroed: only the bytes written are ever read, and untouched pages stay free.
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    chunkSize_ = size;
    chunkUsed_ = 0;
  }
  char* place = chunks_.back().get() + chunkUsed_;
  std::memcpy(place, text.data(), text.size());
  chunkUsed_ += text.size();
  return {place, text.size()};
}

void StringPool::Grow() {
  std::vector<uint32_t> slots(slots_.empty() ? 1024 : slots_.size() * 2, 0);
  const size_t mask = slots.size() - 1;
  for (uint32_t index = 0; index < texts_.size(); ++index) {
    size_t at = hashes_[index] & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = index + 1;
  }
  slots_ = std::move(slots);
}

uint32_t StringPool::Intern(std::string_view text) {
  if ((texts_.size() + 1) * 2 > slots_.size()) Grow();
  const size_t hash = std::hash<std::string_view>{}(text);
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    const uint32_t index = slots_[at] - 1;
    if (hashes_[index] == hash && texts_[index] == text) return index;
  }
  if (texts_.size() >= kUnseen - 1) {
    throw Error(errc::OutOfMemory, "the workbook holds too many distinct texts", "Workbook");
  }
  const std::string_view stored = Store(text);
  const auto index = static_cast<uint32_t>(texts_.size());
  texts_.push_back(stored);
  hashes_.push_back(hash);
  slots_[at] = index + 1;
  return index;
}

uint32_t StringPool::InternShared(uint32_t sharedIndex, std::string_view text) {
  if (sharedIndex < bySharedIndex_.size() && bySharedIndex_[sharedIndex] != kUnseen) {
    return bySharedIndex_[sharedIndex];
  }
  const uint32_t index = Intern(text);
  if (sharedIndex >= bySharedIndex_.size()) {
    bySharedIndex_.resize(std::max<size_t>(sharedIndex + 1, bySharedIndex_.size() * 2), kUnseen);
  }
  bySharedIndex_[sharedIndex] = index;
  return index;
}

}  // namespace zelvik::ado::excel
