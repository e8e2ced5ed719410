// The worksheet scanner hands over exactly what libxml2 hands over, for
// every document it reads, whatever pieces the document arrives in; what it
// does not recognise it leaves to libxml2, and no workbook reads differently
// by either path.
#include "platform/ado/providers/desktop/workbook/xlsx/XmlScanner.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "WorkbookDump.h"
#include "WorkbookTestSupport.h"
#include "XmlEventLog.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XlsxReader.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XmlScannerImpl.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"
#include "support/Testdata.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::test {
namespace {

using EventLog = XmlEventLog;

struct Scanned {
  bool read = false;
  std::string log;
};

Scanned Scan(std::string_view document, size_t pieceSize = SIZE_MAX) {
  EventLog log;
  const bool read = xlsx::ScanXml(document, log, pieceSize);
  return {read, read ? log.Log() : std::string()};
}

// Holds the runs the scanner hands to PieceText as views, as the worksheet's
// handler does, until the next event or the piece's end: had the scanner
// handed over there a run that does not stay put, the log would show it.
class ViewKeepingLog : public EventLog {
 public:
  void StartElement(std::string_view name, const xlsx::XmlAttributes& attributes) override {
    Settle();
    EventLog::StartElement(name, attributes);
  }
  void EndElement(std::string_view name) override {
    Settle();
    EventLog::EndElement(name);
  }
  void Text(std::string_view text) override {
    Settle();
    EventLog::Text(text);
  }
  void PieceText(std::string_view text) { views_.push_back(text); }
  void PieceEnds() { Settle(); }

 private:
  void Settle() {
    for (std::string_view view : views_) EventLog::Text(view);
    views_.clear();
  }

  std::vector<std::string_view> views_;
};

// As Scan, the bytes of each piece overwritten once the next one is asked for.
Scanned ScanKeepingViews(std::string_view document, size_t pieceSize) {
  ViewKeepingLog log;
  std::string piece;
  size_t given = 0;
  xlsx::scan::Scanner<ViewKeepingLog> scanner(log);
  const bool read = scanner.Run([&](size_t carry) {
    const std::string_view previous(piece.data(),
                                    piece.empty() ? 0 : piece.size() - xlsx::kPiecePadding);
    std::string next(previous.substr(previous.size() - std::min(carry, previous.size())));
    std::fill(piece.begin(), piece.end(), '#');
    const size_t size = std::min(pieceSize, document.size() - given);
    next.append(document.substr(given, size));
    given += size;
    next.append(xlsx::kPiecePadding, '\0');
    piece = std::move(next);
    return xlsx::PartPiece{std::span(piece.data(), piece.size() - xlsx::kPiecePadding),
                           given == document.size()};
  });
  return {read, read ? log.Log() : std::string()};
}

// What libxml2 hands over; nothing when it refuses the document.
std::optional<std::string> Parse(std::string_view document) {
  EventLog log;
  try {
    xlsx::ParseXml(document, "test", log);
  } catch (const Error&) {
    return std::nullopt;
  }
  return log.Log();
}

// Reads as libxml2 does, in pieces of any size; or leaves it to libxml2.
void ExpectReadAsLibxmlDoes(std::string_view document, bool recognised) {
  const Scanned whole = Scan(document);
  EXPECT_EQ(whole.read, recognised);
  if (whole.read) {
    const std::optional<std::string> parsed = Parse(document);
    ASSERT_TRUE(parsed) << "libxml2 refuses what the scanner read";
    EXPECT_EQ(whole.log, *parsed);
  }
  for (size_t pieceSize : {1, 2, 3, 4, 5, 7, 11, 64}) {
    SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
    const Scanned pieces = Scan(document, pieceSize);
    EXPECT_EQ(pieces.read, whole.read);
    EXPECT_EQ(pieces.log, whole.log);
    const Scanned viewed = ScanKeepingViews(document, pieceSize);
    EXPECT_EQ(viewed.read, whole.read);
    EXPECT_EQ(viewed.log, whole.log);
  }
}

const std::string kOpen =
    "<worksheet xmlns=\"urn:main\" xmlns:r=\"urn:rel\" xmlns:x14ac=\"urn:ac\"><sheetData>";
const std::string kClose = "</sheetData></worksheet>";

TEST(XmlScanner, ReadsWhatSheetsHoldAsLibxmlDoes) {
  struct Case {
    const char* what;
    std::string document;
  };
  const std::vector<Case> cases = {
      {"a declaration and prefixed attributes",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" + kOpen +
           "<row r=\"1\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
           "<c r=\"B1\" s=\"2\"><v>1.5</v></c></row>" +
           kClose},
      {"prefixed elements",
       "<x:worksheet xmlns:x=\"urn:main\"><x:sheetData><x:row><x:c><x:v>1"
       "</x:v></x:c></x:row></x:sheetData></x:worksheet>"},
      {"entities and character references",
       kOpen +
           "<c t=\"inlineStr\"><is><t>a&lt;b&amp;c&#65;&#x42;&#x1F600;&quot;&apos;&gt;</t>"
           "</is></c><c r=\"&#65;&#x31;\" t=\"a&amp;b&#9;&#10;&#13;\""
           " u=\"&#38;&#x26;&lt;&gt;&quot;&apos;\"/>" +
           kClose},
      {"line ends", kOpen + "<t>a\r\nb\rc\nd\r</t><c r=\"a\r\nb\tc\nd\re\"/>" + kClose},
      {"spaces kept", kOpen + "<t xml:space=\"preserve\">  </t><t> \t\n</t>" + kClose},
      {"comments",
       "<!-- before -->\n" + kOpen + "<!-- inside - - -->" + kClose + "<!---->\n<!-- after -->\n"},
      {"a byte-order mark", "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>" + kOpen + kClose},
      {"no declaration", "\n\n" + kOpen + kClose + "\n"},
      {"a declaration without encoding", "<?xml version=\"1.0\"?><a/>"},
      {"a declaration standing alone", "<?xml version=\"1.0\" standalone=\"no\" ?><a/>"},
      {"text beyond ASCII",
       kOpen + "<t>销售（2024）é😀</t><c r=\"A1\" v=\"µ∂\"><v>Лист</v></c>" + kClose},
      {"empty elements", kOpen + "<row/><c r=\"A1\"/><c><v/></c>" + kClose},
      {"quotes and > in values", kOpen + "<c a='x\"y>z' b=\"it's\"/>" + kClose},
      {"namespaces declared inside",
       kOpen + kClose.substr(0, 12) +
           "<extLst><ext uri=\"{x}\" xmlns:x14=\"urn:x14\"><x14:id x14:a=\"1\">1</x14:id></ext>"
           "</extLst></worksheet>"},
      {"a default namespace undone", "<a xmlns=\"urn:a\"><b xmlns=\"\"/></a>"},
      {"spaces inside tags", kOpen + "<c r = \"A1\"  s\n=\t'1' ></c ><c r=\"B1\" />" + kClose},
      {"brackets in text", kOpen + "<t>a]b]]c]</t>" + kClose},
      {"a text that ends with a bracket", "<a>]]</a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectReadAsLibxmlDoes(c.document, true);
  }
}

TEST(XmlScanner, LeavesWhatItDoesNotRecogniseToLibxml) {
  struct Case {
    const char* what;
    std::string document;
  };
  const std::vector<Case> cases = {
      {"a document type", "<!DOCTYPE a><a/>"},
      {"CDATA", "<a><![CDATA[x<y]]></a>"},
      {"a processing instruction", "<a><?target data?></a>"},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"},
      {"another version", "<?xml version=\"1.1\"?><a/>"},
      {"space before the declaration", " <?xml version=\"1.0\"?><a/>"},
      {"a name beyond ASCII", "<a><名>x</名></a>"},
      {"an unbound prefix", "<a><y:c/></a>"},
      {"an unbound attribute prefix", "<a y:b=\"1\"/>"},
      {"an attribute twice", "<a b=\"1\" b=\"2\"/>"},
      {"an attribute twice by two prefixes",
       "<a xmlns:p=\"urn:u\" xmlns:q=\"urn:u\" p:b=\"1\" q:b=\"2\"/>"},
      {"an empty prefix binding", "<a xmlns:p=\"\"/>"},
      {"an undeclared entity", "<a>&nbsp;</a>"},
      {"a control character", "<a>\x01</a>"},
      {"a control character in a value", "<a b=\"\x02\"/>"},
      {"bytes that are no UTF-8", "<a>\xC3\x28</a>"},
      {"a surrogate in UTF-8", "<a>\xED\xA0\x80</a>"},
      {"a noncharacter", "<a>\xEF\xBF\xBE</a>"},
      {"a reference to no character", "<a>&#0;</a>"},
      {"a reference too large", "<a>&#x110000;</a>"},
      {"the end of CDATA in text", "<a>x]]>y</a>"},
      {"two hyphens in a comment", "<a><!-- x -- y --></a>"},
      {"an unclosed root", "<a><b></b>"},
      {"two roots", "<a/><b/>"},
      {"text outside the root", "<a/>x"},
      {"a < in a value", "<a b=\"<\"/>"},
      {"an end tag that does not match", "<a><b></c></a>"},
      {"no root", "<!-- only -->"},
      {"nothing", ""},
      {"a name with two colons", "<a:b:c xmlns:a=\"urn:a\"/>"},
      {"an attribute without a value", "<a b/>"},
      {"attributes without space between", "<a b=\"1\"c=\"2\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectReadAsLibxmlDoes(c.document, false);
  }
}

TEST(XmlScanner, MarkupLongerThanAPieceMayCarryIsLeftToLibxml) {
  const std::string longValue(200 << 10, 'x');
  const std::string document = "<a b=\"" + longValue + "\"/>";
  ASSERT_TRUE(Parse(document));
  EXPECT_TRUE(Scan(document).read);         // whole, it reads
  EXPECT_FALSE(Scan(document, 4096).read);  // in pieces, it cannot be carried
  // Text has no such bound: it is handed over in runs.
  const std::string longText = "<a>" + longValue + "</a>";
  EXPECT_EQ(Scan(longText, 4096).log, *Parse(longText));
}

// Sheets damaged at random with the characters that XML gives meaning to:
// whatever the scanner reads, libxml2 reads the same.
TEST(XmlScanner, DamagedSheetsReadAsLibxmlReadsThemOrAreLeftToIt) {
  const std::string seed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" + kOpen +
      "<row r=\"1\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"2\">"
      "<f>A&amp;B</f><v>1.5</v></c></row><row><c t=\"inlineStr\"><is><r><t xml:space=\"preserve\">"
      "a&lt;b &#65; \xE9\x94\x80]</t></r><rPh><t>x</t></rPh></is></c></row></sheetData><!-- c -->"
      "<extLst><ext uri=\"{x}\" xmlns:x14=\"urn:x14\"><x14:id x14:a='1'>1</x14:id></ext></extLst>"
      "</worksheet>\n";
  const char* const marks[] = {
      "<",     ">",    "&",    ";",    "]]>",    "\r",           "\r\n", ":",
      "\"",    "'",    "=",    "/",    "xmlns:", "&#",           "&#x",  "&amp;",
      "&#38;", "\x80", "\xC3", "\x01", "<!--",   "-->",          "--",   "<![CDATA[",
      "<?",    " ",    "\t",   "xml:", "&#0;",   "\xEF\xBF\xBE", "</c>"};
  std::mt19937 random(7);
  int read = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string document = seed;
    for (unsigned edits = 1 + random() % 2, e = 0; e < edits; ++e) {
      const size_t at = random() % document.size();
      const char* mark = marks[random() % std::size(marks)];
      switch (random() % 3) {
        case 0:
          document.insert(at, mark);
          break;
        case 1:
          document.erase(at, 1 + random() % 3);
          break;
        default:
          document.replace(at, 1, mark);
      }
    }
    const Scanned scanned = Scan(document);
    const Scanned pieces = Scan(document, 1 + random() % 9);
    ASSERT_EQ(pieces.read, scanned.read) << document;
    ASSERT_EQ(pieces.log, scanned.log) << document;
    if (!scanned.read) continue;
    ++read;
    ASSERT_EQ(Parse(document), scanned.log) << document;
  }
  EXPECT_GT(read, 1000);  // the damage is often harmless, and then the scanner reads
}

// Every worksheet part of the shared test workbooks, as it stands, in small
// pieces.
TEST(XmlScanner, ReadsTheSheetsOfRealWorkbooksAsLibxmlDoes) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("xlsx");
  int parts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(zelvik::test::Testdata("xlsx"))) {
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    std::vector<std::string> sheets;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
      const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
      if (name.find("worksheets/") != std::string::npos && name.ends_with(".xml")) {
        sheets.push_back(name);
      }
    }
    zip_discard(zip);
    const xlsx::ZipPackage package(path);
    for (const std::string& sheet : sheets) {
      SCOPED_TRACE(sheet);
      std::string document;
      package.Read(sheet, [&](const char* data, size_t size) { document.append(data, size); });
      const Scanned whole = Scan(document);
      ASSERT_TRUE(whole.read);
      EXPECT_EQ(whole.log, Parse(document));
      EXPECT_EQ(Scan(document, 7).log, whole.log);
      ++parts;
    }
  }
  EXPECT_GT(parts, 30);
}

// Whole workbooks, by the scanner alone and by libxml2 alone: every cell the same.
TEST(XmlScanner, EveryTestWorkbookReadsTheSameByEitherPath) {
  std::vector<std::filesystem::path> files;
  zelvik::test::TempDir dir;
  files.push_back(MakeWithOpenpyxl(dir, "made.xlsx", R"(
from openpyxl.workbook.defined_name import DefinedName
ws.title = 'Made'
ws.append(['text', 'number', 'when', 'flag'])
for i in range(1, 300):
    ws.append([f'row {i} <&> "q" é', i * 1.5, datetime.datetime(2020, 1, 1 + i % 28), i % 2 == 0])
ws['F7'] = '=A2&B2'
wb.create_sheet('Other').append(['x', None, 'z'])
)"));
  // Megabytes of cells of every kind, of lengths that vary, so that the
  // pieces the part inflates in cut values, texts and references everywhere.
  const std::vector<std::string> numbers = {"7", " 45 ", "+6", "1.25", "-0.5", "1e3", "12345678.9"};
  std::string rows;
  const auto cell = [&](char column, const std::string& row, std::string_view type,
                        std::string_view content) {
    rows.append("<c r=\"").append(1, column).append(row).append("\"");
    if (!type.empty()) rows.append(" t=\"").append(type).append("\"");
    rows.append(">").append(content).append("</c>");
  };
  const auto value = [](std::string_view text) { return "<v>" + std::string(text) + "</v>"; };
  for (int i = 1; i <= 12000; ++i) {
    const std::string r = std::to_string(i);
    const std::string pad(static_cast<size_t>(i % 41), 'p');
    const std::string_view tail = i % 3 == 0 ? "&amp;&lt;" : i % 3 == 1 ? " &#233;x" : "";
    rows.append("<row r=\"").append(r).append("\">");
    cell('A', r, "inlineStr",
         std::string("<is><t>cell ").append(r).append(pad).append(tail) + "</t></is>");
    cell('B', r, "", value(numbers[i % numbers.size()]));
    cell('C', r, "b", value(std::to_string(i % 2)));
    cell('D', r, "str", "<f>A1</f>" + value(pad + r));
    cell('E', r, "s", value(std::to_string(i % 2)));
    cell('F', r, "d", value("2021-03-04T05:06:0" + std::to_string(i % 10) + "Z"));
    rows.append("</row>");
  }
  files.push_back(
      WritePackage(dir, "large.xlsx", OneSheetPackage(rows, "<si><t>a</t></si><si><t>b</t></si>")));
  if (zelvik::test::MissingTestdata("xlsx").empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(zelvik::test::Testdata("xlsx"))) {
      files.push_back(entry.path());
    }
  }
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    RecordingSink scanned, parsed;
    ReadXlsxWorkbook(file.string(), scanned, {}, SheetParser::ScannerOnly);
    ReadXlsxWorkbook(file.string(), parsed, {}, SheetParser::Libxml);
    EXPECT_EQ(Dump(scanned), Dump(parsed));
    EXPECT_FALSE(scanned.sheets.empty());
  }
}

}  // namespace
}  // namespace zelvik::ado::excel::test
