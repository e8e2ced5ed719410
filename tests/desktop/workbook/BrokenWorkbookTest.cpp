// Files that are no readable workbook fail to open with a description that
// says why; none of them may crash or hang the reader.
#include <gtest/gtest.h>
#include <zip.h>

#include "WorkbookTestSupport.h"
#include "support/ReadFile.h"
#include "support/Testdata.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::ReadFile;
using zelvik::test::TempDir;
using zelvik::test::Testdata;

std::string OpenFailure(const std::filesystem::path& path) {
  try {
    OpenWorkbook(path);
  } catch (const Error& error) {
    return error.Description();
  }
  return "(opened)";
}

TEST(BrokenWorkbooks, FailOpenWithTheReason) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("broken");
  struct Case {
    const char* file;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"broken/EmptyZipFile.xlsx", "no workbook part"},
      {"broken/badfile_noWorkbookRels.xlsx", "relationships part"},
      {"broken/badfile_noWorksheets.xlsx", "is missing"},
      {"broken/issue252.xlsx", "damaged"},
      {"broken/agile_AES128_SHA1_CBC_pwd_password.xlsx", "encrypted"},
      {"broken/too_small.xls", "neither an .xlsx package nor an .xls file"},
      {"broken/TestFail_Binary.xls", "neither an .xlsx package nor an .xls file"},
      {"broken/no-such-file.xlsx", "cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string description = OpenFailure(Testdata(c.file));
    EXPECT_NE(description.find(c.reason), std::string::npos) << description;
    EXPECT_TRUE(description.starts_with("Microsoft.Jet.OLEDB.4.0: ")) << description;
  }
}

TEST(BrokenWorkbooks, TruncatedCopiesOfARealWorkbookFail) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xlsx/datasets.xlsx");
  const std::string bytes = ReadFile(Testdata("xlsx/datasets.xlsx"));
  ASSERT_GT(bytes.size(), 1000u);
  TempDir dir;
  for (size_t length : {size_t{3}, size_t{100}, bytes.size() / 3, bytes.size() / 2,
                        bytes.size() - 200, bytes.size() - 1}) {
    SCOPED_TRACE(length);
    const auto path = dir.Write("cut.xlsx", bytes.substr(0, length));
    EXPECT_NE(OpenFailure(path), "(opened)");
  }
}

TEST(BrokenWorkbooks, CorruptedEntriesFailOrReadButNeverCrash) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xlsx/datasets.xlsx");
  const std::string bytes = ReadFile(Testdata("xlsx/datasets.xlsx"));
  TempDir dir;
  int failed = 0;
  for (size_t at = 64; at < bytes.size(); at += bytes.size() / 40) {
    std::string damaged = bytes;
    for (size_t i = at; i < std::min(damaged.size(), at + 16); ++i) damaged[i] ^= 0x5A;
    if (OpenFailure(dir.Write("flip.xlsx", damaged)) != "(opened)") ++failed;
  }
  // Flipped bytes inside compressed parts break their checksums.
  EXPECT_GT(failed, 30);
}

// The reader holds stored parts to their checksums as it does deflated ones,
// and reads no other method.
TEST(BrokenWorkbooks, StoredPartsAreHeldToTheirChecksumsAndOtherMethodsAreRefused) {
  TempDir dir;
  const auto parts = OneSheetPackage(
      "<row><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
      "<row><c r=\"A2\"><v>41</v></c></row>");
  const auto stored = WritePackage(dir, "stored.xlsx", parts, ZIP_CM_STORE);
  EXPECT_EQ(Count(*OpenWorkbook(stored), "SELECT SUM([a]) FROM [Data$]"), 41);

  std::string bytes = ReadFile(stored);
  const size_t value = bytes.find("<v>41</v>");
  ASSERT_NE(value, std::string::npos);
  bytes[value + 3] = '7';
  EXPECT_NE(OpenFailure(dir.Write("changed.xlsx", bytes)).find("CRC error"), std::string::npos);

  const auto bzip2 = WritePackage(dir, "bzip2.xlsx", parts, ZIP_CM_BZIP2);
  EXPECT_NE(OpenFailure(bzip2).find("compression method 12 is not supported"), std::string::npos)
      << OpenFailure(bzip2);
}

}  // namespace
}  // namespace zelvik::ado::excel::test
