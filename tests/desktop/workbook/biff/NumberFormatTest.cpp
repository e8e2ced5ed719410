#include "platform/ado/providers/desktop/workbook/biff/NumberFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zelvik::ado::excel::biff {
namespace {

using Format = CellValue::Format;

TEST(NumberFormat, FormatCodes) {
  const std::vector<std::pair<std::string, Format>> cases = {
      {"General", Format::General},
      {"0.00", Format::General},
      {"#,##0.00_);[Red](#,##0.00)", Format::General},
      {"0.00E+00", Format::General},
      {"@", Format::General},
      {"0.00\"d\"", Format::General},    // quoted text
      {"0\\d", Format::General},         // escaped character
      {"0_m", Format::General},          // padding as wide as "m"
      {"[$-804]0.00", Format::General},  // a locale tag, no symbol
      {"d/m/yy", Format::Date},
      {"mmm-yy", Format::Date},
      {"h:mm AM/PM", Format::Date},
      {"[h]:mm:ss", Format::Date},
      {"[$-804]yyyy\"\u5e74\"m\"\u6708\"", Format::Date},
      {"_(\"$\"* #,##0_)", Format::Currency},
      {"$#,##0", Format::Currency},
      {"#,##0 \"\u20ac\"", Format::Currency},
      {"\u00a3#,##0", Format::Currency},
      {"\uffe5#,##0", Format::Currency},
      {"[$\u20ac-407] #,##0.00", Format::Currency},
      {"[$CHF] 0.00", Format::Currency},
  };
  for (const auto& [code, expected] : cases) {
    EXPECT_EQ(ClassifyFormatCode(code), expected) << code;
  }
}

TEST(NumberFormat, BuiltInIds) {
  for (uint16_t id : {5, 6, 7, 8}) EXPECT_EQ(BuiltInFormat(id), Format::Currency) << id;
  for (uint16_t id : {14, 18, 22, 45, 47}) EXPECT_EQ(BuiltInFormat(id), Format::Date) << id;
  EXPECT_EQ(BuiltInFormat(0), Format::General);
  // The rest depend on the format text the file stores.
  for (uint16_t id : {1, 4, 9, 23, 42, 44, 48, 164}) EXPECT_FALSE(BuiltInFormat(id)) << id;
}

}  // namespace
}  // namespace zelvik::ado::excel::biff
