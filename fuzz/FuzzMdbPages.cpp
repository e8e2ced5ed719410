#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Harnesses.h"
#include "platform/ado/providers/desktop/access/helper/LongValue.h"
#include "platform/ado/providers/desktop/access/helper/TablePages.h"

namespace zelvik::fuzz {
namespace {

using ado::mdb::PageDamage;
using ado::mdb::PageFormat;

constexpr size_t kFormatOffset = 0x14;  // 0 in a Jet 3 file
constexpr char kDefinitionPage = 0x02;
constexpr size_t kLongValueHeader = 12;
// Enough tables for every real file's catalogue, few enough that one input
// cannot take long.
constexpr size_t kMostTables = 64;

class InputPages : public ado::mdb::PageSource {
 public:
  InputPages(std::string_view bytes, size_t pageSize)
      : bytes_(bytes),
        pageSize_(pageSize),
        count_(static_cast<uint32_t>(bytes.size() / pageSize)) {}
  uint32_t PageCount() const override { return count_; }
  std::string_view Page(uint32_t number) override {
    return bytes_.substr(size_t{number} * pageSize_, pageSize_);
  }

 private:
  std::string_view bytes_;
  size_t pageSize_;
  uint32_t count_;
};

// What the page reader promises; a broken promise is a finding.
void Expect(bool promise) {
  if (!promise) std::abort();
}

// A row as a memo or OLE value's field would start it.
void ReadValueAt(std::string_view row, const PageFormat& format, InputPages& pages,
                 size_t fileSize) {
  if (row.size() < kLongValueHeader) return;
  try {
    const std::string value = ado::mdb::ReadLongValue(
        pages, format, reinterpret_cast<const unsigned char*>(row.data()), row.size());
    Expect(value.size() <= fileSize);
  } catch (const PageDamage&) {
  }
}

// As the reader scans a table: its definition's chain and usage map, then
// each page the map marks and the rows on it.
void ScanTable(uint32_t first, const PageFormat& format, InputPages& pages, size_t fileSize) {
  const std::string map = ado::mdb::TableUsageMap(first, format, pages);
  const std::vector<uint32_t> marked = ado::mdb::UsageMapPages(map, format, pages);
  for (size_t i = 0; i < marked.size(); ++i) {
    Expect(marked[i] < pages.PageCount() && (i == 0 || marked[i - 1] < marked[i]));
    const std::string page(pages.Page(marked[i]));
    const size_t rows = ado::mdb::CheckDataPage(page, format, marked[i], first);
    for (size_t row = 0; row < rows; ++row) {
      const auto slot = ado::mdb::RowSlotAt(page, format, row);
      if (!slot || slot->deleted) continue;
      Expect(slot->size > 0 && slot->start + slot->size <= page.size());
      ReadValueAt(std::string_view(page).substr(slot->start, slot->size), format, pages, fileSize);
    }
  }
}

}  // namespace

void FuzzMdbPages(Input input) {
  const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
  const bool jet3 = bytes.size() > kFormatOffset && bytes[kFormatOffset] == 0;
  const PageFormat format = jet3 ? PageFormat{2048, 8, 35} : PageFormat{};
  InputPages pages(bytes, format.pageSize);
  size_t tables = 0;
  for (uint32_t first = 0; first < pages.PageCount() && tables < kMostTables; ++first) {
    if (pages.Page(first)[0] != kDefinitionPage) continue;
    ++tables;
    try {
      ScanTable(first, format, pages, bytes.size());
    } catch (const PageDamage&) {
    }
  }
}

}  // namespace zelvik::fuzz
