#include "platform/ado/providers/jet_excel/StringPool.h"

#include <cstring>
#include <limits>
#include <random>

#include "platform/ado/providers/jet_excel/WorkbookLimits.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

// What indexing one text takes beside its bytes: its view, its hash entry,
// its two slots' worth of the table, its place by shared number.
constexpr uint64_t kPerText = 104;

// Most texts are short: compared here rather than by a call to memcmp.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return a == b;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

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

// Short texts are hashed a word at a time (most are a few bytes); the
// mixing is that of a splitmix step.
uint64_t StringPool::Hash(std::string_view text) const {
  const auto mix = [](uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBu;
    return h ^ (h >> 31);
  };
  uint64_t h = key_ ^ (text.size() * 0x9E3779B97F4A7C15u);
  const char* p = text.data();
  size_t left = text.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    h = mix(h ^ word);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, left);
  return mix(h ^ tail);
}

// Texts are hashed again as the table grows: cheaper than keeping every
// hash, since most are a word or two.
void StringPool::Grow() {
  if (slots_.empty()) key_ = std::random_device{}() | uint64_t{std::random_device{}()} << 32;
  std::vector<Slot> slots(slots_.empty() ? 1024 : slots_.size() * 2, Slot{});
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : slots_) {
    if (slot.index == 0) continue;
    const std::string_view text = slot.length == Slot::kLong
                                      ? texts_[slot.index - 1]
                                      : std::string_view(slot.bytes, slot.length);
    size_t at = Hash(text) & mask;
    while (slots[at].index != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_ = std::move(slots);
}

uint32_t StringPool::Intern(std::string_view text) {
  if ((hashed_ + 1) * 2 > slots_.size()) Grow();
  const uint64_t hash = Hash(text);
  const auto tag = static_cast<uint32_t>(hash >> 32);
  const bool isShort = text.size() <= Slot::kShort;
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  for (; slots_[at].index != 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.tag != tag) continue;
    if (isShort ? slot.length == text.size() &&
                      SameText(std::string_view(slot.bytes, slot.length), text)
                : slot.length == Slot::kLong && SameText(texts_[slot.index - 1], text)) {
      return slot.index - 1;
    }
  }
  const uint32_t index = Add(text);
  ++hashed_;
  Slot& slot = slots_[at];
  slot.tag = tag;
  slot.index = index + 1;
  slot.length = isShort ? static_cast<uint8_t>(text.size()) : Slot::kLong;
  if (isShort) std::memcpy(slot.bytes, text.data(), text.size());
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
