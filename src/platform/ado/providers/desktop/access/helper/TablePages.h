#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The pages of an Access file that hold a table's rows, read from bytes
// alone: libmdb's own walk takes a page it cannot read for the end of the
// table, so a cut or damaged file would read as a short one.
namespace zelvik::ado::mdb {

// A page that something refers to but that the file does not have, or that
// is not of the kind the reference says.
class PageDamage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PageFormat {
  size_t pageSize = 4096;      // 2048 in Jet 3 files
  size_t rowCountOffset = 12;  // 8 in Jet 3 files
  size_t usageMapOffset = 55;  // in a definition's first page; 35 in Jet 3 files
};

// The pages of one file by number.
class PageSource {
 public:
  virtual ~PageSource() = default;
  virtual uint32_t PageCount() const = 0;
  // Page `number` (below PageCount), pageSize bytes that stay valid until
  // the next call; fails with PageDamage when it cannot be read.
  virtual std::string_view Page(uint32_t number) = 0;
};

// Checks the chain of definition pages that starts at page `first` and
// returns the table's usage map, from the row its first page names. Fails
// with PageDamage when a page of the chain, or the map's row, is missing
// or not of its kind.
std::string TableUsageMap(uint32_t first, const PageFormat& format, PageSource& pages);

// The pages a table's usage map marks as its own, ascending. A map of
// type 1 keeps its bitmaps on pages of their own, read from `pages`. Fails
// with PageDamage for a map of another type, a bitmap page that is missing
// or of another kind, and a marked page beyond the end of the file.
std::vector<uint32_t> UsageMapPages(std::string_view map, const PageFormat& format,
                                    PageSource& pages);

// Checks that `page` (page `number`) is a data page of the table whose
// definition starts on page `owner`, and returns its row count. Fails with
// PageDamage otherwise, and when its row offsets do not fit the page.
size_t CheckDataPage(std::string_view page, const PageFormat& format, uint32_t number,
                     uint32_t owner);

// The record of a memo or OLE value at `pageRow` (the page number above
// the row number's byte). Fails with PageDamage when that page is missing
// or no long-value page, or has no such row; the bytes stay valid until
// the next read of `pages`.
std::string_view LongValueRecord(uint32_t pageRow, const PageFormat& format, PageSource& pages);

// Where row `index` (below the row count) of a checked page lies. A
// deleted row's slot says only that; a live slot whose offsets do not make
// a row gives nothing.
struct RowSlot {
  size_t start = 0;
  size_t size = 0;
  bool deleted = false;
};
std::optional<RowSlot> RowSlotAt(std::string_view page, const PageFormat& format, size_t index);

}  // namespace zelvik::ado::mdb
