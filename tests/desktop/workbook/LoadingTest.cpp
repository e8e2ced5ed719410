// libgsf is loaded by the first .xls read, not when the library loads: a
// process that reads no .xls never maps it. (A test executable of its own,
// so that no other test has read an .xls in this process before it.)
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "WorkbookTestSupport.h"
#include "support/Testdata.h"

namespace zelvik::ado::excel::test {
namespace {

bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find(library) != std::string::npos) return true;
  }
  return false;
}

TEST(Loading, TheCompoundFileLibraryComesWithTheFirstXls) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls/test2.xls");
  zelvik::test::TempDir dir;
  OpenWorkbook(WritePackage(dir, "first.xlsx", OneSheetPackage("<row><c><v>1</v></c></row>")));
  EXPECT_FALSE(Mapped("libgsf"));
  OpenWorkbook(zelvik::test::Testdata("xls/test2.xls"));
  EXPECT_TRUE(Mapped("libgsf"));
}

}  // namespace
}  // namespace zelvik::ado::excel::test
