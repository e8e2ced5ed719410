#include "platform/ado/providers/desktop/workbook/StringPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvik::ado::excel {
namespace {

TEST(StringPool, KeepsEachTextOnceAndItsViewsStayValid) {
  StringPool pool;
  std::vector<uint32_t> indices;
  indices.reserve(100000);
  // Enough texts to outgrow the first chunk and the first hash table.
  for (int i = 0; i < 100000; ++i) indices.push_back(pool.Intern("text " + std::to_string(i)));
  EXPECT_EQ(pool.Size(), 100000u);
  for (int i = 0; i < 100000; i += 997) {
    EXPECT_EQ(pool.Intern("text " + std::to_string(i)), indices[i]);
    EXPECT_EQ(pool.View(indices[i]), "text " + std::to_string(i));
  }
  const uint32_t empty = pool.Intern("");
  EXPECT_EQ(pool.Intern(""), empty);
  EXPECT_NE(pool.View(empty).data(), nullptr);
  EXPECT_EQ(pool.View(empty), "");
}

// Texts are compared in words of several sizes: every length finds itself
// again, from a copy elsewhere in memory, and no other text.
TEST(StringPool, TextsOfEveryShortLengthFindThemselves) {
  StringPool pool;
  std::vector<std::string> texts;
  for (size_t length = 0; length <= 40; ++length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (i * 7 + length) % 26);
    texts.push_back(text);
  }
  std::vector<uint32_t> indices;
  indices.reserve(texts.size());
  for (const std::string& text : texts) indices.push_back(pool.Intern(text));
  EXPECT_EQ(pool.Size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string copy = texts[i];
    EXPECT_EQ(pool.Intern(copy), indices[i]) << "length " << i;
    EXPECT_EQ(pool.View(indices[i]), texts[i]);
  }
  EXPECT_EQ(pool.Size(), texts.size());
}

TEST(StringPool, ASharedTextIsKeptOncePerNumber) {
  StringPool pool;
  const uint32_t first = pool.InternShared(5, "alpha");
  EXPECT_EQ(pool.InternShared(5, "ignored once the number is known"), first);
  const uint32_t other = pool.InternShared(70000, "beta");
  EXPECT_NE(other, first);
  EXPECT_EQ(pool.View(first), "alpha");
  EXPECT_EQ(pool.View(other), "beta");
  // Texts added by number and by content live side by side.
  const uint32_t byContent = pool.Intern("gamma");
  EXPECT_EQ(pool.View(byContent), "gamma");
  EXPECT_EQ(pool.Intern("gamma"), byContent);
  EXPECT_EQ(pool.InternShared(5, "alpha"), first);
}

}  // namespace
}  // namespace zelvik::ado::excel
