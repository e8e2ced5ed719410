#include "helper/LongValue.h"

#include <algorithm>
#include <cstdint>

#include "zelvik/Error.h"

namespace zelvik::ado::mdb {
namespace {

constexpr uint32_t kInRow = 0x80000000;
constexpr uint32_t kOnePage = 0x40000000;
constexpr uint32_t kLengthMask = 0x3FFFFFFF;

uint32_t Get32(const unsigned char* data) {
  return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

[[noreturn]] void Broken(const std::string& why) {
  throw Error(errc::DataAccess,
              "Microsoft.Jet.OLEDB.4.0: a memo or OLE value cannot be read: " + why,
              "Microsoft.Jet.OLEDB.4.0");
}

}  // namespace

std::string ReadLongValue(MdbHandle* mdb, const unsigned char* header, size_t fieldSize) {
  if (fieldSize < MDB_MEMO_OVERHEAD) Broken("its field is shorter than its header");
  const uint32_t lengthAndKind = Get32(header);
  const size_t length = lengthAndKind & kLengthMask;
  if (lengthAndKind & kInRow) {
    return std::string(reinterpret_cast<const char*>(header) + MDB_MEMO_OVERHEAD,
                       std::min(length, fieldSize - MDB_MEMO_OVERHEAD));
  }
  if (length == 0) return {};
  int pageRow = static_cast<int>(Get32(header + 4));
  std::string value;
  do {
    if (pageRow == 0) Broken("its page chain ends early");
    void* page = nullptr;
    int offset = 0;
    size_t size = 0;
    if (mdb_find_pg_row(mdb, pageRow, &page, &offset, &size) != 0) {
      Broken("it points to a page that does not hold it");
    }
    const char* record = static_cast<const char*>(page) + offset;
    if (lengthAndKind & kOnePage) return std::string(record, std::min(size, length));
    // Each record of a chain starts with the page and row of the next one.
    if (size <= 4) Broken("its page chain holds an empty record");
    pageRow = static_cast<int>(Get32(reinterpret_cast<const unsigned char*>(record)));
    value.append(record + 4, std::min(size - 4, length - value.size()));
  } while (value.size() < length);
  return value;
}

}  // namespace zelvik::ado::mdb
