#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "architecture/LayerMap.h"
#include "support/TempDir.h"

namespace zelvik::test {
namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

LayerMap BuiltMap() {
  std::ifstream in(ZELVIK_LAYER_MAP);
  std::stringstream text;
  text << in.rdbuf();
  return LayerMap::Parse(text.str());
}

// docs/architecture.md draws the layers; the build declares them, and this
// holds the tree to them.
TEST(LayerMapTest, EveryIncludeOfTheTreeIsDeclared) {
  const LayerMap map = BuiltMap();
  ASSERT_GT(map.Units().size(), 20u) << ZELVIK_LAYER_MAP << " holds no map";
  const IncludeReport report = CheckIncludes(map, ZELVIK_SOURCE_DIR, {"include", "src", "tools"});
  EXPECT_TRUE(report.undeclared.empty()) << Lines(report.undeclared);
  // A declaration that nothing needs would let the next wrong edge in unseen.
  EXPECT_TRUE(report.unused.empty()) << Lines(report.unused);
}

// The command is a host like any other: a use of an inner unit would let
// it reach past the public headers, which the include check alone accepts
// once the use is declared.
TEST(LayerMapTest, TheCommandUsesOnlyThePublicHeadersAndTheHostKit) {
  const LayerMap map = BuiltMap();
  const LayerUnit* command = map.OwnerOf("tools/zelvik");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->name, "zelvik_tool");
  EXPECT_EQ(command->uses, std::set<std::string>{"zelvik_hostkit"});
}

TEST(LayerMapTest, TheDeclaredUsesFormNoCycle) {
  const std::vector<std::string> faults = BuiltMap().Faults();
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// A tree of two components, a program over both and the public headers,
// where every kind of wrong include is made once.
TEST(LayerMapTest, WrongIncludesAreNamedByFileAndLine) {
  TempDir dir;
  dir.Write("src/low/Low.h", "#pragma once\n#include <string>\n");
  dir.Write("src/low/Low.cpp", "#include \"low/Low.h\"\n#include \"Low.h\"\n");
  dir.Write("src/low/Bad.cpp", "#include \"low/Low.h\"\n\n  #  include \"high/High.h\"\n");
  dir.Write("src/high/High.h", "#include \"low/Low.h\"\n#include \"zelvik/Api.h\"\n");
  dir.Write("src/high/High.cpp", "#include \"high/High.h\"\n#include \"high/Gone.h\"\n");
  dir.Write("src/stray/Stray.h", "#pragma once\n");
  dir.Write("include/zelvik/Api.h", "#include \"zelvik/Error.h\"\n#include \"low/Low.h\"\n");
  dir.Write("include/zelvik/Error.h", "#pragma once\n");
  dir.Write("tools/cli/Main.cpp", "#include \"high/High.h\"\n#include \"src/low/Low.h\"\n");
  const LayerMap map = LayerMap::Parse(
      "component low src/low :\n"
      "component high src/high : low\n"
      "binary cli tools/cli : high zelvik_public_headers\n"
      "headers zelvik_public_headers include/zelvik :\n");
  ASSERT_TRUE(map.Faults().empty()) << Lines(map.Faults());

  const IncludeReport report = CheckIncludes(map, dir.Path(), {"include", "src", "tools"});
  const std::vector<std::string>& faults = report.undeclared;
  const auto undeclared = [](const std::string& where, const std::string& unit,
                             const std::string& header, const std::string& of) {
    return where + ": " + unit + " includes \"" + header + "\" of " + of +
           ", which it does not declare in USES";
  };
  EXPECT_EQ(faults,
            (std::vector<std::string>{
                undeclared("include/zelvik/Api.h:2", "zelvik_public_headers", "low/Low.h", "low"),
                "src/high/High.cpp:2: \"high/Gone.h\" names no file of the tree",
                undeclared("src/low/Bad.cpp:3", "low", "high/High.h", "high"),
                std::string("src/stray/Stray.h: in no unit's folder") +
                    " (no component or binary has sources there)",
                undeclared("tools/cli/Main.cpp:2", "cli", "src/low/Low.h", "low"),
            }));
  EXPECT_EQ(report.unused,
            std::vector<std::string>{
                "cli declares zelvik_public_headers in USES but includes none of its headers"});
}

TEST(LayerMapTest, FaultsOfTheMapItself) {
  const LayerMap map = LayerMap::Parse(
      "component a src/a : b\n"
      "component b src/b : c\n"
      "component c src/c : a ghost\n"
      "component d src/a :\n"
      "binary e src/b : \n");
  EXPECT_EQ(map.Faults(),
            (std::vector<std::string>{"src/a: owned by both a and d", "c uses ghost, no unit",
                                      "a cycle of uses: a -> b -> c -> a"}));
  // Where a component and a program share a folder, the component owns it.
  EXPECT_EQ(map.OwnerOf("src/b")->name, "b");
}

}  // namespace
}  // namespace zelvik::test
