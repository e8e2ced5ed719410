#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/fltk/LineBreaks.h"
#include "platform/text/Unicode.h"

namespace zelvik::gui::fltk {
namespace {

struct BreakCase {
  std::string text;
  double width;  // in characters, each one wide
  std::string lines;
};

TEST(LineBreaksTest, BreaksAtBlanksAndBetweenChineseCharacters) {
  const std::vector<BreakCase> cases = {
      {"fits on one line", 40, "fits on one line"},
      {"at the last blank that fits", 12, "at the last\nblank that\nfits"},
      {"several   blanks", 10, "several\nblanks"},
      {"请安装电子表格引擎", 4, "请安装电\n子表格引\n擎"},
      // A closing mark stays with what it closes, an opening one with what
      // it opens.
      {"请安装，引擎！", 3, "请安\n装，引\n擎！"},
      {"检查《表》", 3, "检查\n《表》"},
      // Between Chinese and Latin letters too, but not inside a word.
      {"表Customers的列", 9, "表\nCustomers\n的列"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      {"first\nsecond line", 8, "first\nsecond\nline"},
      {"", 5, ""},
  };
  const auto width = [](std::string_view piece) {
    return static_cast<double>(text::Utf16FromUtf8(piece).size());
  };
  for (const BreakCase& c : cases) {
    EXPECT_EQ(BrokenIntoLines(c.text, c.width, width), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace zelvik::gui::fltk
