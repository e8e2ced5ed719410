#include "platform/ado/providers/desktop/access/helper/LongValue.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace zelvik::ado::mdb {
namespace {

constexpr size_t kFieldHeader = 12;
constexpr uint32_t kInRow = 0x80000000;
constexpr uint32_t kOnePage = 0x40000000;
constexpr uint32_t kLengthMask = 0x3FFFFFFF;

uint32_t Get32(const unsigned char* data) {
  return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

}  // namespace

std::string ReadLongValue(PageSource& pages, const PageFormat& format, const unsigned char* header,
                          size_t fieldSize) {
  if (fieldSize < kFieldHeader) throw PageDamage("its field is shorter than its header");
  const uint32_t lengthAndKind = Get32(header);
  const size_t length = lengthAndKind & kLengthMask;
  if (lengthAndKind & kInRow) {
    return std::string(reinterpret_cast<const char*>(header) + kFieldHeader,
                       std::min(length, fieldSize - kFieldHeader));
  }
  if (length == 0) return {};
  // The stored bytes fit in the file, so a small file cannot make a large value.
  if (length > uint64_t{pages.PageCount()} * format.pageSize) {
    throw PageDamage("it claims " + std::to_string(length) + " bytes, more than the file holds");
  }
  uint32_t pageRow = Get32(header + 4);
  std::string value;
  std::unordered_set<uint32_t> read;
  do {
    if (pageRow == 0) throw PageDamage("its page chain ends early");
    if (!read.insert(pageRow).second) throw PageDamage("its page chain leads round in a circle");
    const std::string_view record = LongValueRecord(pageRow, format, pages);
    if (lengthAndKind & kOnePage) return std::string(record.substr(0, length));
    // Each record of a chain starts with the page and row of the next one.
    if (record.size() <= 4) throw PageDamage("its page chain holds an empty record");
    pageRow = Get32(reinterpret_cast<const unsigned char*>(record.data()));
    value.append(record.substr(4, length - value.size()));
  } while (value.size() < length);
  return value;
}

}  // namespace zelvik::ado::mdb
