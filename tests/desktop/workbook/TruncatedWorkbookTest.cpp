// A workbook cut short anywhere is refused with an Error or, where the cut
// spares everything the reader uses, read exactly as the whole file.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>

#include "WorkbookDump.h"
#include "WorkbookTestSupport.h"
#include "platform/ado/providers/desktop/workbook/biff/BiffReader.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XlsxReader.h"
#include "support/ReadFile.h"
#include "support/Testdata.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using zelvik::test::ReadFile;
using zelvik::test::TempDir;
using zelvik::test::Testdata;

using Reader = std::function<void(const std::string& path, WorkbookSink& sink)>;

struct Outcome {
  int refused = 0, readWhole = 0;
};

// Reads every prefix of `bytes` (all lengths below the whole) and holds each
// read to the whole file's. The file is cut shorter and shorter in memory.
Outcome ExpectEveryCutRefusedOrReadWhole(const std::string& bytes, const Reader& read) {
  const int file = memfd_create("workbook", 0);
  if (file < 0 || write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    ADD_FAILURE() << "cannot hold the workbook in memory";
    return {};
  }
  const std::string path = "/proc/self/fd/" + std::to_string(file);
  RecordingSink wholeSink;
  read(path, wholeSink);
  const std::string expected = Dump(wholeSink);
  Outcome outcome;
  for (size_t length = bytes.size(); length-- > 0;) {
    if (ftruncate(file, static_cast<off_t>(length)) != 0) {
      ADD_FAILURE() << "cannot cut the workbook";
      break;
    }
    RecordingSink sink;
    try {
      read(path, sink);
    } catch (const Error&) {
      ++outcome.refused;
      continue;
    }
    ++outcome.readWhole;
    EXPECT_EQ(Dump(sink), expected) << "cut to " << length << " of " << bytes.size() << " bytes";
  }
  close(file);
  return outcome;
}

const Reader kXlsx = [](const std::string& path, WorkbookSink& sink) {
  ReadXlsxWorkbook(path, sink);
};
const Reader kXls = [](const std::string& path, WorkbookSink& sink) {
  ReadBiffWorkbook(path, sink);
};

TEST(TruncatedWorkbooks, AnXlsxCutAnywhereIsRefused) {
  std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>2</v></c></row>";
  rows += "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
  TempDir dir;
  const auto path = WritePackage(dir, "small.xlsx", OneSheetPackage(rows, "<si><t>a</t></si>"));
  const Outcome outcome = ExpectEveryCutRefusedOrReadWhole(ReadFile(path), kXlsx);
  EXPECT_GT(outcome.refused, 0);
}

TEST(TruncatedWorkbooks, RealWorkbooksCutAnywhereAreRefusedOrReadWhole) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xls");
  ZELVIK_SKIP_WITHOUT_TESTDATA("xlsx");
  const std::pair<const char*, const Reader*> files[] = {
      {"xlsx/NoDimensionOrCellReferenceAttribute.xlsx", &kXlsx},
      {"xlsx/dates-1900-LibreOffice.xlsx", &kXlsx},
      {"xls/ragged.xls", &kXls},
      {"xls/Test_git_issue_231_NoCodePage.xls", &kXls},
  };
  for (const auto& [file, reader] : files) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadFile(Testdata(file));
    ASSERT_FALSE(bytes.empty());
    const Outcome outcome = ExpectEveryCutRefusedOrReadWhole(bytes, *reader);
    EXPECT_GT(outcome.refused, 0);
    RecordProperty(file, std::to_string(outcome.refused) + " refused, " +
                             std::to_string(outcome.readWhole) + " read whole");
  }
}

}  // namespace
}  // namespace zelvik::ado::excel::test
