#include <gtest/gtest.h>

#include <string>

#include "tools/zelvik/Markup.h"

namespace zelvik::tool {
namespace {

struct MarkupCase {
  const char* name;
  std::string text;
  std::string html;
  std::string xml;
};

const std::string kReplacement = "\xEF\xBF\xBD";

// The html report and the JUnit report write through the one escaper; they
// differ only where their markups do.
TEST(MarkupTest, EscapesWhatEachMarkupCannotHoldAsItStands) {
  const MarkupCase cases[] = {
      {"references", "a&b<c>d\"e", "a&amp;b&lt;c&gt;d&quot;e", "a&amp;b&lt;c&gt;d&quot;e"},
      {"apostrophe", "O'Brien", "O&#39;Brien", "O'Brien"},
      {"blanks", "a\tb\nc", "a\tb\nc", "a&#9;b&#10;c"},
      {"carriage return", "a\rb", "a" + kReplacement + "b", "a&#13;b"},
      {"controls", std::string("\x1B[0m\x01") + '\0',
       kReplacement + "[0m" + kReplacement + kReplacement,
       kReplacement + "[0m" + kReplacement + kReplacement},
      {"delete", "a\x7F", "a" + kReplacement, "a\x7F"},
      {"chinese", "表 Orders", "表 Orders", "表 Orders"},
      {"no UTF-8", "a\xFF\xC3", "a" + kReplacement + kReplacement,
       "a" + kReplacement + kReplacement},
      {"overlong", "\xC0\xBC", kReplacement + kReplacement, kReplacement + kReplacement},
      {"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement,
       kReplacement + kReplacement + kReplacement},
  };
  for (const MarkupCase& c : cases) {
    EXPECT_EQ(Escaped(c.text, Markup::Html), c.html) << c.name;
    EXPECT_EQ(Escaped(c.text, Markup::Xml), c.xml) << c.name;
  }
}

}  // namespace
}  // namespace zelvik::tool
