#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "maker/Catalogue.h"
#include "support/ReadFile.h"
#include "support/RegisteredEnvironment.h"

namespace zelvik::maker {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

std::set<std::string> KeysOf(const fs::path& file) {
  std::set<std::string> keys;
  std::istringstream lines(ReadFile(file));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    keys.insert(line.substr(0, line.find('=')));
  }
  return keys;
}

TEST(CatalogueTest, ReadsKeyTextLines) {
  auto catalogue = Catalogue::Parse(
      "# a comment=not a text\n"
      "\n"
      "A=first\r\n"
      "B=has = inside\n"
      "C= blanks kept \n"
      "D=\n"
      "no separator\n"
      "A=later wins");
  EXPECT_EQ(catalogue.Find("A"), "later wins");
  EXPECT_EQ(catalogue.Find("B"), "has = inside");
  EXPECT_EQ(catalogue.Find("C"), " blanks kept ");
  EXPECT_EQ(catalogue.Find("D"), "");
  EXPECT_EQ(catalogue.Find("# a comment"), std::nullopt);
  EXPECT_EQ(catalogue.Find("no separator"), std::nullopt);
  EXPECT_EQ(catalogue.Find("a"), std::nullopt) << "keys match exactly";
}

TEST(CatalogueTest, FillsNumberedArguments) {
  Variant values = Variant::MakeArray(1, 2);
  values.AsArray().At(1) = Variant("a");
  values.AsArray().At(2) = Variant(int32_t{7});
  Variant none = Variant::MakeArray(0, 1);
  const std::vector<std::tuple<std::string, Variant, std::string>> cases = {
      {"%1 and %2", values, "a and 7"},
      {"%2%1%2", values, "7a7"},
      {"%3 stays, %0 too", values, "%3 stays, %0 too"},
      {"100% sure", values, "100% sure"},
      {"empty %1.", none, "empty ."},
      {"no markers", none, "no markers"},
  };
  for (const auto& [text, arguments, expected] : cases) {
    EXPECT_EQ(FillArguments(text, arguments.AsArray()), expected) << text;
  }
}

TEST(CatalogueTest, ShippedCataloguesCoverTheSameKeysAsTheMarkedOne) {
  fs::path shipped = fs::path(ZELVIK_SOURCE_DIR) / "src/maker/messages";
  auto marked = KeysOf(test::MarkedCatalogueDirectory() / "zh-CN.txt");
  ASSERT_FALSE(marked.empty());
  EXPECT_EQ(KeysOf(shipped / "zh-CN.txt"), marked);
  EXPECT_EQ(KeysOf(shipped / "en-US.txt"), marked);

  auto markedTexts = Catalogue::Load(test::MarkedCatalogueDirectory() / "zh-CN.txt");
  auto chinese = Catalogue::Load(shipped / "zh-CN.txt");
  for (const auto& key : marked) {
    SCOPED_TRACE(key);
    std::string number = key.substr(key.size() - 5);
    bool shared = key.find(".Sorvane.") != std::string::npos;
    EXPECT_EQ(markedTexts.Find(key), "<" + std::string(shared ? "S" : "") + number + ">");
    // Every Chinese text holds Chinese characters (three-byte UTF-8 from U+4E00 on).
    auto text = chinese.Find(key).value_or("");
    EXPECT_TRUE(text.find_first_of("\xe4\xe5\xe6\xe7\xe8\xe9") != std::string::npos) << text;
  }
}

}  // namespace
}  // namespace zelvik::maker
