#include "platform/ado/providers/desktop/access/helper/TablePages.h"

#include <string>

namespace zelvik::ado::mdb {
namespace {

constexpr uint8_t kDataPage = 0x01;
constexpr uint8_t kDefinitionPage = 0x02;
constexpr uint8_t kUsageBitmapPage = 0x05;
constexpr uint8_t kInlineMap = 0;
constexpr uint8_t kReferenceMap = 1;
constexpr size_t kInlineMapHeader = 5;   // type, first page
constexpr size_t kBitmapPageHeader = 4;  // kind and three spare bytes
constexpr std::string_view kLongValueOwner = "LVAL";
constexpr uint16_t kOffsetMask = 0x1fff;
constexpr uint16_t kDeletedFlag = 0x4000;

uint16_t Get16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t Get32(std::string_view bytes, size_t at) {
  return Get16(bytes, at) | (static_cast<uint32_t>(Get16(bytes, at + 2)) << 16);
}

std::string PageName(uint32_t number) { return "page " + std::to_string(number); }

uint8_t KindOf(std::string_view page) { return static_cast<uint8_t>(page[0]); }

void CheckSize(std::string_view page, const PageFormat& format, uint32_t number) {
  if (page.size() != format.pageSize) throw PageDamage(PageName(number) + " is cut short");
}

// Page `number`, which a reference of `role` names and which must be of
// `kind` (`kindName`).
std::string_view ReferencedPage(uint32_t number, const std::string& role, uint8_t kind,
                                const char* kindName, const PageFormat& format, PageSource& pages) {
  if (number >= pages.PageCount()) {
    throw PageDamage(PageName(number) + ", which " + role + ", lies beyond the end of the file (" +
                     std::to_string(pages.PageCount()) + " pages)");
  }
  const std::string_view page = pages.Page(number);
  CheckSize(page, format, number);
  if (KindOf(page) != kind) {
    throw PageDamage(PageName(number) + ", which " + role + ", is a page of kind " +
                     std::to_string(KindOf(page)) + ", not " + kindName);
  }
  return page;
}

size_t CheckRowCount(std::string_view page, const PageFormat& format, uint32_t number) {
  const size_t rows = Get16(page, format.rowCountOffset);
  if (format.rowCountOffset + 2 + rows * 2 > format.pageSize) {
    throw PageDamage(PageName(number) + " claims more rows (" + std::to_string(rows) +
                     ") than it can hold");
  }
  return rows;
}

// The bytes of live row `row` of page `number`.
std::string_view LiveRow(std::string_view page, const PageFormat& format, uint32_t number,
                         size_t row, const std::string& role) {
  const std::optional<RowSlot> slot =
      row < CheckRowCount(page, format, number) ? RowSlotAt(page, format, row) : std::nullopt;
  if (!slot || slot->deleted) {
    throw PageDamage(PageName(number) + ", which " + role + ", has no row " + std::to_string(row));
  }
  return page.substr(slot->start, slot->size);
}

// Adds the pages that `bitmap` marks, bit 0 standing for page `first`.
void AddMarked(std::string_view bitmap, uint64_t first, uint32_t pageCount,
               std::vector<uint32_t>& pages) {
  for (size_t byte = 0; byte < bitmap.size(); ++byte) {
    const auto bits = static_cast<uint8_t>(bitmap[byte]);
    if (bits == 0) continue;
    for (int bit = 0; bit < 8; ++bit) {
      if ((bits & (1u << bit)) == 0) continue;
      const uint64_t page = first + byte * 8 + bit;
      if (page >= pageCount) {
        throw PageDamage(PageName(static_cast<uint32_t>(page)) +
                         ", which holds some of its rows, lies beyond the end of the file (" +
                         std::to_string(pageCount) + " pages)");
      }
      pages.push_back(static_cast<uint32_t>(page));
    }
  }
}

}  // namespace

std::string TableUsageMap(uint32_t first, const PageFormat& format, PageSource& pages) {
  const std::string role = "holds part of its definition";
  // A chain longer than the file has pages runs in a circle.
  uint32_t number = first;
  for (uint32_t length = 0;; ++length) {
    if (length == pages.PageCount()) {
      throw PageDamage(PageName(first) + ", which " + role + ", leads round in a circle");
    }
    number =
        Get32(ReferencedPage(number, role, kDefinitionPage, "a definition page", format, pages), 4);
    if (number == 0) break;
  }
  const uint32_t mapRow = Get32(pages.Page(first), format.usageMapOffset);
  const std::string mapRole = "holds its usage map";
  const std::string_view page =
      ReferencedPage(mapRow >> 8, mapRole, kDataPage, "a data page", format, pages);
  return std::string(LiveRow(page, format, mapRow >> 8, mapRow & 0xff, mapRole));
}

std::vector<uint32_t> UsageMapPages(std::string_view map, const PageFormat& format,
                                    PageSource& pages) {
  if (map.empty()) throw PageDamage("its usage map is empty");
  std::vector<uint32_t> marked;
  const auto type = static_cast<uint8_t>(map[0]);
  if (type == kInlineMap) {
    if (map.size() < kInlineMapHeader) throw PageDamage("its usage map is cut short");
    AddMarked(map.substr(kInlineMapHeader), Get32(map, 1), pages.PageCount(), marked);
    return marked;
  }
  if (type != kReferenceMap) {
    throw PageDamage("its usage map is of an unknown type (" + std::to_string(type) + ")");
  }
  const uint64_t pagesPerBitmap = (format.pageSize - kBitmapPageHeader) * 8;
  for (size_t entry = 0; 1 + entry * 4 + 4 <= map.size(); ++entry) {
    const uint32_t bitmapPage = Get32(map, 1 + entry * 4);
    if (bitmapPage == 0) continue;  // a stretch of the file with none of its pages
    const std::string_view bitmap = ReferencedPage(
        bitmapPage, "its usage map names", kUsageBitmapPage, "a usage bitmap", format, pages);
    AddMarked(bitmap.substr(kBitmapPageHeader), entry * pagesPerBitmap, pages.PageCount(), marked);
  }
  return marked;
}

size_t CheckDataPage(std::string_view page, const PageFormat& format, uint32_t number,
                     uint32_t owner) {
  CheckSize(page, format, number);
  if (KindOf(page) != kDataPage) {
    throw PageDamage(PageName(number) + ", which holds some of its rows, is a page of kind " +
                     std::to_string(KindOf(page)) + ", not a data page");
  }
  if (Get32(page, 4) != owner) {
    throw PageDamage(PageName(number) +
                     ", which holds some of its rows, is a data page of another table");
  }
  return CheckRowCount(page, format, number);
}

std::string_view LongValueRecord(uint32_t pageRow, const PageFormat& format, PageSource& pages) {
  const uint32_t number = pageRow >> 8;
  const std::string role = "holds it";
  const std::string_view page =
      ReferencedPage(number, role, kDataPage, "a long-value page", format, pages);
  if (page.substr(4, 4) != kLongValueOwner) {
    throw PageDamage(PageName(number) + ", which " + role +
                     ", is a data page of a table, not a long-value page");
  }
  return LiveRow(page, format, number, pageRow & 0xff, role);
}

std::optional<RowSlot> RowSlotAt(std::string_view page, const PageFormat& format, size_t index) {
  const uint16_t offset = Get16(page, format.rowCountOffset + 2 + index * 2);
  // A freed slot keeps offsets that need not make sense.
  if ((offset & kDeletedFlag) != 0) return RowSlot{0, 0, true};
  // Rows fill the page from its end: a row ends where the one before it starts.
  const size_t end =
      index == 0 ? format.pageSize : Get16(page, format.rowCountOffset + index * 2) & kOffsetMask;
  const size_t start = offset & kOffsetMask;
  if (end > format.pageSize || start >= end) return std::nullopt;
  return RowSlot{start, end - start, false};
}

}  // namespace zelvik::ado::mdb
