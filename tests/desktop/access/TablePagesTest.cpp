#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ado/providers/desktop/access/helper/LongValue.h"
#include "platform/ado/providers/desktop/access/helper/TablePages.h"

namespace zelvik::ado::mdb {
namespace {

constexpr PageFormat kJet3{2048, 8, 35};
constexpr size_t kPagesPerBitmap = (kJet3.pageSize - 4) * 8;

// A file of `count` pages, all zeros but those given.
class MemoryPages : public PageSource {
 public:
  MemoryPages(uint32_t count, std::map<uint32_t, std::string> pages)
      : count_(count), pages_(std::move(pages)) {}
  uint32_t PageCount() const override { return count_; }
  std::string_view Page(uint32_t number) override {
    const auto found = pages_.find(number);
    return found != pages_.end() ? found->second : zeros_;
  }

 private:
  uint32_t count_;
  std::map<uint32_t, std::string> pages_;
  std::string zeros_ = std::string(kJet3.pageSize, '\0');
};

std::string Le32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  return bytes;
}

// A page of `kind` whose bitmap (after the 4-byte header) marks `bits`.
std::string BitmapPage(char kind, const std::vector<size_t>& bits) {
  std::string page(kJet3.pageSize, '\0');
  page[0] = kind;
  for (size_t bit : bits) {
    auto& byte = reinterpret_cast<unsigned char&>(page[4 + bit / 8]);
    byte = static_cast<unsigned char>(byte | (1u << (bit % 8)));
  }
  return page;
}

struct MapCase {
  const char* name;
  std::string map;
  uint32_t pageCount;
  std::map<uint32_t, std::string> pages;
  std::vector<uint32_t> marked;  // when it reads
  const char* damage;            // when it fails
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

class UsageMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(UsageMap, ListsTheMarkedPagesOrSaysWhatIsWrong) {
  const MapCase& c = GetParam();
  MemoryPages pages(c.pageCount, c.pages);
  try {
    EXPECT_EQ(UsageMapPages(c.map, kJet3, pages), c.marked);
    EXPECT_EQ(c.damage, nullptr);
  } catch (const PageDamage& e) {
    ASSERT_NE(c.damage, nullptr) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.damage), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, UsageMap,
    ::testing::Values(
        MapCase{
            "inline", std::string("\0", 1) + Le32(8) + "\x05\x80", 30, {}, {8, 10, 23}, nullptr},
        MapCase{
            "inline_past_the_end",
            std::string("\0", 1) + Le32(8) + "\x01\x01",
            12,
            {},
            {},
            "page 16, which holds some of its rows, lies beyond the end of the file (12 pages)"},
        MapCase{"inline_cut_short", std::string("\0\1", 2), 12, {}, {}, "cut short"},
        // Entry 0 names no bitmap; entry 1's bitmap on page 3 covers the
        // second stretch of pages.
        MapCase{"reference",
                "\x01" + Le32(0) + Le32(3),
                kPagesPerBitmap + 10,
                {{3, BitmapPage('\x05', {2, 9})}},
                {kPagesPerBitmap + 2, kPagesPerBitmap + 9},
                nullptr},
        MapCase{"reference_to_a_data_page",
                "\x01" + Le32(3),
                10,
                {{3, BitmapPage('\x01', {2})}},
                {},
                "page 3, which its usage map names, is a page of kind 1, not a usage bitmap"},
        MapCase{"reference_past_the_end",
                "\x01" + Le32(40),
                10,
                {},
                {},
                "page 40, which its usage map names, lies beyond the end of the file"},
        MapCase{"unknown_type", "\x07" + Le32(1), 10, {}, {}, "unknown type (7)"},
        MapCase{"empty", "", 10, {}, {}, "empty"}));

// A data page of the table whose definition is on page `owner`.
std::string DataPage(uint32_t owner, uint16_t rows) {
  std::string page(kJet3.pageSize, '\0');
  page[0] = '\x01';
  page.replace(4, 4, Le32(owner));
  page[kJet3.rowCountOffset] = static_cast<char>(rows);
  page[kJet3.rowCountOffset + 1] = static_cast<char>(rows >> 8);
  return page;
}

TEST(DataPages, AreCheckedForKindOwnerAndRowCount) {
  EXPECT_EQ(CheckDataPage(DataPage(5, 3), kJet3, 9, 5), 3u);
  const std::pair<std::string, const char*> damaged[] = {
      {DataPage(6, 3), "page 9, which holds some of its rows, is a data page of another table"},
      {BitmapPage('\x02', {}), "page 9, which holds some of its rows, is a page of kind 2"},
      {DataPage(5, 1100), "page 9 claims more rows (1100) than it can hold"},
      {DataPage(5, 1).substr(0, 100), "page 9 is cut short"},
  };
  for (const auto& [page, damage] : damaged) {
    try {
      CheckDataPage(page, kJet3, 9, 5);
      ADD_FAILURE() << damage;
    } catch (const PageDamage& e) {
      EXPECT_NE(std::string(e.what()).find(damage), std::string::npos) << e.what();
    }
  }
}

// Rows fill a page from its end; a slot's flags sit in its top bits.
TEST(DataPages, RowSlotsFollowTheOffsets) {
  std::string page = DataPage(5, 4);
  const uint16_t offsets[] = {2000, 0x4000 | 1950, 1900, 1960};
  for (size_t i = 0; i < 4; ++i) {
    page[kJet3.rowCountOffset + 2 + 2 * i] = static_cast<char>(offsets[i]);
    page[kJet3.rowCountOffset + 3 + 2 * i] = static_cast<char>(offsets[i] >> 8);
  }
  const auto first = RowSlotAt(page, kJet3, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->start, 2000u);
  EXPECT_EQ(first->size, 48u);
  EXPECT_FALSE(first->deleted);
  EXPECT_TRUE(RowSlotAt(page, kJet3, 1)->deleted);
  const auto third = RowSlotAt(page, kJet3, 2);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->start, 1900u);
  EXPECT_EQ(third->size, 50u);  // up to where the freed row began
  EXPECT_FALSE(RowSlotAt(page, kJet3, 3)) << "a row that would end before it starts";
}

// A long-value page whose rows are `records`, filling it from its end.
std::string LongValuePage(const std::vector<std::string>& records) {
  std::string page = DataPage(0, static_cast<uint16_t>(records.size()));
  page.replace(4, 4, "LVAL");
  size_t end = kJet3.pageSize;
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t start = end - records[i].size();
    page.replace(start, records[i].size(), records[i]);
    page[kJet3.rowCountOffset + 2 + 2 * i] = static_cast<char>(start);
    page[kJet3.rowCountOffset + 3 + 2 * i] = static_cast<char>(start >> 8);
    end = start;
  }
  return page;
}

// A memo on a chain of records: each names the page and row of the next.
TEST(LongValues, ChainIsFollowedToItsLengthAndDamageIsNamed) {
  const uint32_t second = (5 << 8) | 1;
  const uint32_t first = 5 << 8;
  const struct {
    const char* name;
    uint32_t length;
    std::string next;  // after the first record
    const char* value;
    const char* damage;
  } cases[] = {
      {"chain", 7, Le32(0), "abcdefg", nullptr},
      {"circle", 100, Le32(first), nullptr, "its page chain leads round in a circle"},
      {"ends early", 100, Le32(0), nullptr, "its page chain ends early"},
      {"longer than the file", 0x3FFFFFFF, Le32(0), nullptr,
       "it claims 1073741823 bytes, more than the file holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPages pages(8, {{5, LongValuePage({Le32(second) + "abcd", c.next + "efg"})}});
    const std::string header = Le32(c.length) + Le32(first) + Le32(0);
    try {
      const std::string value = ReadLongValue(
          pages, kJet3, reinterpret_cast<const unsigned char*>(header.data()), header.size());
      ASSERT_NE(c.value, nullptr) << value.size() << " bytes read";
      EXPECT_EQ(value, c.value);
    } catch (const PageDamage& e) {
      ASSERT_NE(c.damage, nullptr) << e.what();
      EXPECT_EQ(std::string(e.what()), c.damage);
    }
  }
}

}  // namespace
}  // namespace zelvik::ado::mdb
