// Files that are no readable workbook fail to open with a description that
// says why; none of them may crash or hang the reader.
#include <gtest/gtest.h>
#include <zip.h>

#include "WorkbookTestSupport.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"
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

uint32_t Le32At(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return value;
}

size_t Le16At(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | size_t{static_cast<uint8_t>(bytes[at + 1])} << 8;
}

void PutLe32(std::string& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Writers put a part's sizes (and its place, past 4 GiB) in the entry's
// ZIP64 field, with 0xFFFFFFFF in the 32-bit ones; some do so for parts of
// any size. The sheet's entry is rewritten so here, the archive ending right
// after it as such files do.
TEST(BrokenWorkbooks, PartsInZip64FormAreReadAndOnesPastWhatCanBeReachedRefused) {
  TempDir dir;
  const auto parts = OneSheetPackage(
      "<row><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
      "<row><c r=\"A2\"><v>41</v></c></row><row><c r=\"A3\"><v>1</v></c></row>");
  const std::string name = "xl/worksheets/sheet1.xml";
  const auto inZip64Form = [&](const std::string& bytes, bool withPlace) {
    const size_t entry = bytes.rfind("PK\x01\x02", bytes.rfind(name));
    const size_t local = Le32At(bytes, entry + 42);
    const size_t extraEnd = entry + 46 + Le16At(bytes, entry + 28) + Le16At(bytes, entry + 30);
    std::string field = "\x01";
    field += '\0';
    field += static_cast<char>(withPlace ? 24 : 16);
    field += '\0';
    for (const size_t at : {entry + 24, entry + 20, entry + 42}) {
      if (at == entry + 42 && !withPlace) break;
      std::string value(8, '\0');
      PutLe32(value, 0, Le32At(bytes, at));
      field += value;
    }
    std::string changed = bytes.substr(0, extraEnd) + field + bytes.substr(extraEnd);
    for (const size_t at : {entry + 20, entry + 24, local + 18, local + 22}) {
      PutLe32(changed, at, 0xFFFFFFFF);
    }
    if (withPlace) PutLe32(changed, entry + 42, 0xFFFFFFFF);
    changed[entry + 30] = static_cast<char>(Le16At(bytes, entry + 30) + field.size());
    const size_t end = changed.rfind("PK\x05\x06");
    PutLe32(changed, end + 12, Le32At(changed, end + 12) + field.size());
    return changed;
  };
  for (const auto method : {std::optional<int32_t>(), std::optional<int32_t>(ZIP_CM_STORE)}) {
    SCOPED_TRACE(method ? "stored" : "deflated");
    const std::string bytes = ReadFile(WritePackage(dir, "plain.xlsx", parts, method));
    const auto zip64 = dir.Write("zip64.xlsx", inZip64Form(bytes, false));
    EXPECT_EQ(Count(*OpenWorkbook(zip64), "SELECT SUM([a]) FROM [Data$]"), 42);
    const std::string refusal = OpenFailure(dir.Write("far.xlsx", inZip64Form(bytes, true)));
    EXPECT_NE(refusal.find("too large to read"), std::string::npos) << refusal;
  }
}

// A deflated part is held to the CRC and size its archive records, over
// every piece it inflates in, and a stream that breaks or ends early is
// refused: the sheet here inflates to some 3 MB. Each case changes a field
// in both the part's local header and its central directory entry.
TEST(BrokenWorkbooks, PartsThatInflateToOtherThanTheArchiveRecordsFail) {
  std::string rows;
  for (int64_t r = 1; r <= 40000; ++r) {
    rows.append("<row>");
    const std::string row = std::to_string(r);
    for (const auto& [column, value] :
         {std::pair("A", r * 7919 % 100003), std::pair("B", r * 104729 % 1000003)}) {
      rows.append("<c r=\"").append(column).append(row).append("\"><v>");
      rows.append(std::to_string(value)).append("</v></c>");
    }
    rows.append("</row>");
  }
  TempDir dir;
  const std::string bytes = ReadFile(WritePackage(dir, "whole.xlsx", OneSheetPackage(rows)));
  ASSERT_EQ(OpenFailure(dir / "whole.xlsx"), "(opened)");
  const std::string name = "xl/worksheets/sheet1.xml";
  size_t entry = std::string::npos;
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
       at = bytes.find("PK\x01\x02", at + 4)) {
    if (bytes.compare(at + 46, name.size(), name) == 0) entry = at;
  }
  ASSERT_NE(entry, std::string::npos);
  const size_t local = Le32At(bytes, entry + 42);
  ASSERT_EQ(bytes.compare(local, 4, "PK\x03\x04"), 0);
  // Offsets of the CRC, the compressed and the inflated size in each header.
  const auto change = [&](size_t centralField, size_t localField, uint32_t to) {
    std::string damaged = bytes;
    PutLe32(damaged, entry + centralField, to);
    PutLe32(damaged, local + localField, to);
    return damaged;
  };
  const uint32_t crc = Le32At(bytes, entry + 16);
  const uint32_t compressed = Le32At(bytes, entry + 20);
  const uint32_t inflated = Le32At(bytes, entry + 24);
  ASSERT_GT(inflated, 2u << 20);
  std::string flipped = bytes;
  for (size_t i = 0; i < 64; ++i) flipped[local + 30 + name.size() + compressed / 2 + i] ^= 0x5A;
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"another CRC", change(16, 14, crc ^ 1), "CRC error"},
      {"a byte more", change(24, 22, inflated + 1), "not the"},
      {"a byte less", change(24, 22, inflated - 1), "not the"},
      {"the stream cut", change(20, 18, compressed / 2), "ends early"},
      {"flipped bytes", flipped, "the part 'xl/worksheets/sheet1.xml' is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string description = OpenFailure(dir.Write("damaged.xlsx", c.bytes));
    EXPECT_NE(description.find(c.reason), std::string::npos) << description;
    EXPECT_NE(description.find("xl/worksheets/sheet1.xml"), std::string::npos) << description;
  }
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

// A part's name may be as long as the archive's field allows.
TEST(BrokenWorkbooks, PartsWithLongNamesAreFoundWhole) {
  TempDir dir;
  auto parts = OneSheetPackage("");
  const std::string longName = "xl/" + std::string(300, 'n') + ".xml";
  parts[longName] = "<long/>";
  const xlsx::ZipPackage package(WritePackage(dir, "long.xlsx", parts));
  EXPECT_FALSE(package.Has(longName.substr(0, 256)));
  std::string bytes;
  package.Read(longName, [&](const char* data, size_t size) { bytes.append(data, size); });
  EXPECT_EQ(bytes, "<long/>");
}

}  // namespace
}  // namespace zelvik::ado::excel::test
