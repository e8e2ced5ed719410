#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/workbook/TextArena.h"

namespace zelvik::ado::excel {

// The texts of a workbook, each distinct text kept once, in an arena, so
// that the views handed out stay valid for the pool's life.
class StringPool {
 public:
  // Bounds what the pool takes (its texts and what indexes them) and any
  // one text; beyond them, adding fails as too large.
  void Limit(uint64_t bytes, uint64_t textLength) {
    maxBytes_ = bytes;
    maxTextLength_ = textLength;
  }
  // The index of `text`, adding it when it is new.
  uint32_t Intern(std::string_view text);
  // For a text that the reader numbered in its own shared table, which holds
  // each text once: kept once per number, and never hashed.
  uint32_t InternShared(uint32_t sharedIndex, std::string_view text) {
    if (sharedIndex < bySharedIndex_.size() && bySharedIndex_[sharedIndex] != kUnseen) {
      return bySharedIndex_[sharedIndex];
    }
    return AddShared(sharedIndex, text);
  }
  std::string_view View(uint32_t index) const { return texts_[index]; }
  size_t Size() const { return texts_.size(); }
  // Whether any text in the pool is `bytes` long.
  bool HoldsLength(size_t bytes) const { return bytes < lengths_.size() && lengths_[bytes]; }

 private:
  static constexpr uint32_t kUnseen = UINT32_MAX;

  uint32_t Add(std::string_view text);
  uint32_t AddShared(uint32_t sharedIndex, std::string_view text);
  void Grow();

  TextArena arena_;
  std::vector<std::string_view> texts_;
  uint64_t Hash(std::string_view text) const;

  // The texts that Intern added, with their hashes, so that growing needs no
  // rehash of the texts.
  struct HashedText {
    uint64_t hash;
    uint32_t index;
  };
  std::vector<HashedText> hashed_;
  // Open addressing: the text's index + 1 in the low half, 0 for a free
  // slot, and the top of its hash in the high half, so that a lookup reads
  // a text only when the hash may match.
  std::vector<uint64_t> slots_;
  // Hashes are keyed per pool, so that no file can be made whose texts all
  // collide and make adding each one a walk through all the others.
  uint64_t key_ = 0;
  std::vector<uint32_t> bySharedIndex_;
  std::vector<bool> lengths_;  // by length in bytes: whether a text has it
  uint64_t bytes_ = 0;
  uint64_t maxBytes_ = UINT64_MAX;
  uint64_t maxTextLength_ = UINT64_MAX;
};

}  // namespace zelvik::ado::excel
