#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"
#include "platform/ado/providers/desktop/workbook/biff/ByteReader.h"
#include "platform/ado/providers/desktop/workbook/biff/Text.h"

namespace zelvik::ado::excel::biff {

// How the formulas of defined names point at sheets: BIFF8 through
// EXTERNSHEET entries into SUPBOOKs, BIFF5 through EXTERNSHEET names.
struct SheetReferences {
  struct Xti {
    uint16_t book = 0;
    uint16_t firstSheet = 0;
  };
  std::vector<bool> bookIsSelf;  // one per SUPBOOK
  std::vector<Xti> xti;
  // BIFF5: the sheet index each EXTERNSHEET entry names in this workbook, or -1.
  std::vector<int> biff5Sheets;
};

// Decodes one NAME record. rangeSheet stays -1 unless the formula starts with
// a reference to a cell range on a sheet of this workbook.
DefinedName ReadDefinedName(ByteReader body, int biff, const CodePageDecoder& text,
                            const SheetReferences& references, size_t sheetCount);

}  // namespace zelvik::ado::excel::biff
