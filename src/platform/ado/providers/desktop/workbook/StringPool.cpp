#include "platform/ado/providers/desktop/workbook/StringPool.h"

#include <cstring>
#include <limits>
#include <random>

#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

// What indexing one text takes beside its bytes: its view, its hash entry
// and slots, its place by shared number.
constexpr uint64_t kPerText = 48;
// Spreads the last product before it is folded once more.
constexpr uint64_t kSpread = 0xE7037ED1A0B428DBu;

template <typename Word>
Word WordAt(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Most texts are short: compared here a word or two at a time (the first
// and the last, which may overlap) rather than by a call to memcmp.
bool SameText(std::string_view a, std::string_view b) {
  const size_t size = a.size();
  if (size != b.size()) return false;
  const char* const x = a.data();
  const char* const y = b.data();
  if (size >= 8) {
    if (size > 16) return a == b;
    return WordAt<uint64_t>(x) == WordAt<uint64_t>(y) &&
           WordAt<uint64_t>(x + size - 8) == WordAt<uint64_t>(y + size - 8);
  }
  if (size >= 4) {
    return WordAt<uint32_t>(x) == WordAt<uint32_t>(y) &&
           WordAt<uint32_t>(x + size - 4) == WordAt<uint32_t>(y + size - 4);
  }
  for (size_t i = 0; i < size; ++i) {
    if (x[i] != y[i]) return false;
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

// Sixteen bytes a step, each step a multiply of words mixed with the key
// whose 128-bit product is folded to 64 bits, as fast table hashes do; most
// texts take one step, their last bytes read as two words that may overlap.
// A word is mixed with the key before it is multiplied, so that no text can
// be made to give a zero factor without knowing the key.
uint64_t StringPool::Hash(std::string_view text) const {
  const auto fold = [](uint64_t a, uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
  };
  const char* p = text.data();
  size_t left = text.size();
  uint64_t h = key_ ^ (left * 0x9E3779B97F4A7C15u);
  for (; left > 16; p += 16, left -= 16) {
    h = fold(WordAt<uint64_t>(p) ^ key_, WordAt<uint64_t>(p + 8) ^ h);
  }
  uint64_t first = 0;
  uint64_t last = 0;
  if (left >= 8) {
    first = WordAt<uint64_t>(p);
    last = WordAt<uint64_t>(p + left - 8);
  } else if (left >= 4) {
    first = WordAt<uint32_t>(p);
    last = WordAt<uint32_t>(p + left - 4);
  } else if (left > 0) {
    first = uint64_t{static_cast<uint8_t>(p[0])} << 16 |
            uint64_t{static_cast<uint8_t>(p[left / 2])} << 8 | static_cast<uint8_t>(p[left - 1]);
  }
  return fold(fold(first ^ key_, last ^ h), h ^ kSpread);
}

void StringPool::Grow() {
  if (slots_.empty()) key_ = std::random_device{}() | uint64_t{std::random_device{}()} << 32;
  std::vector<uint64_t> slots(slots_.empty() ? 1024 : slots_.size() * 2, 0);
  const size_t mask = slots.size() - 1;
  for (const HashedText& hashed : hashed_) {
    size_t at = hashed.hash & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = (hashed.hash & 0xFFFFFFFF00000000u) | (hashed.index + uint64_t{1});
  }
  slots_ = std::move(slots);
}

uint32_t StringPool::Intern(std::string_view text) {
  if ((hashed_.size() + 1) * 2 > slots_.size()) Grow();
  const uint64_t hash = Hash(text);
  const uint64_t tag = hash & 0xFFFFFFFF00000000u;
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    const uint64_t slot = slots_[at];
    if ((slot & 0xFFFFFFFF00000000u) != tag) continue;
    const auto index = static_cast<uint32_t>(slot - 1);
    if (SameText(texts_[index], text)) return index;
  }
  const uint32_t index = Add(text);
  hashed_.push_back({hash, index});
  slots_[at] = tag | (index + uint64_t{1});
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
