#include <cstdlib>
#include <string_view>

#include "Harnesses.h"
#include "desktop/workbook/XmlEventLog.h"
#include "platform/ado/providers/desktop/workbook/xlsx/XmlScanner.h"
#include "zelvik/Error.h"

namespace zelvik::fuzz {

void FuzzSheetScanner(Input input) {
  if (input.empty()) return;
  // The first byte cuts the document into pieces of that many bytes (0: whole).
  const size_t pieceSize = input[0] == 0 ? SIZE_MAX : input[0];
  const std::string_view document(reinterpret_cast<const char*>(input.data()) + 1,
                                  input.size() - 1);
  ado::excel::test::XmlEventLog scanned;
  if (!ado::excel::xlsx::ScanXml(document, scanned, pieceSize)) return;  // left to libxml2
  ado::excel::test::XmlEventLog parsed;
  try {
    ado::excel::xlsx::ParseXml(document, "fuzz", parsed);
  } catch (const Error&) {
    std::abort();  // the scanner read what libxml2 refuses
  }
  if (scanned.Log() != parsed.Log()) std::abort();  // read differently
}

}  // namespace zelvik::fuzz
