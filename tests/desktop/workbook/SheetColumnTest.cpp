#include "platform/ado/providers/desktop/workbook/SheetColumn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zelvik::ado::excel {
namespace {

// Long enough that the byte lanes must be added up more than once (255
// blocks of 16), cut at offsets and lengths that leave a tail.
TEST(CountKindsIn, CountsWhatALoopCounts) {
  std::mt19937 random(7);
  std::vector<CellKind> kinds(20'000);
  for (CellKind& kind : kinds) kind = static_cast<CellKind>(random() % kCellKinds);
  std::fill_n(kinds.begin() + 5'000, 9'000, CellKind::Number);  // every lane hit in every block
  const std::pair<CellKind, CellKind> ranges[] = {{CellKind::Number, CellKind::Date},
                                                  {CellKind::Text, CellKind::Text},
                                                  {CellKind::Empty, CellKind::Error},
                                                  {CellKind::Boolean, CellKind::Boolean},
                                                  {CellKind::Date, CellKind::Number}};
  struct Cut {
    size_t offset, length;
  };
  const Cut cuts[] = {{0, 20'000}, {3, 19'990}, {5'000, 9'000}, {17, 15}, {0, 0}};
  for (const auto& range : ranges) {
    const CellKind first = range.first;
    const CellKind last = range.second;
    for (const Cut& cut : cuts) {
      const std::span<const CellKind> part(kinds.data() + cut.offset, cut.length);
      const auto expected = static_cast<uint64_t>(std::ranges::count_if(
          part, [&](CellKind kind) { return kind >= first && kind <= last; }));
      EXPECT_EQ(CountKindsIn(part, first, last), expected)
          << static_cast<int>(first) << ".." << static_cast<int>(last) << " at " << cut.offset;
    }
  }
}

}  // namespace
}  // namespace zelvik::ado::excel
