#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"
#include "platform/ado/providers/desktop/workbook/biff/Text.h"

namespace zelvik::ado::excel::biff {

// The shared string table, held as one block of UTF-8.
class SharedStrings {
 public:
  void Add(std::string_view text);
  // Fails as a damaged workbook when the index lies outside the table.
  std::string_view Get(uint32_t index) const;
  std::string& Pool() { return pool_; }
  void EndString() { ends_.push_back(static_cast<uint32_t>(pool_.size())); }

 private:
  std::string pool_;
  std::vector<uint32_t> ends_;
};

struct SheetEntry {
  SheetInfo info;
  uint32_t offset = 0;  // of the sheet's BOF in the stream
};

// What the workbook globals substream says about the whole workbook.
struct WorkbookGlobals {
  int biff = 8;  // 5 (BIFF5/BIFF7) or 8
  bool date1904 = false;
  CodePageDecoder text;
  std::vector<SheetEntry> sheets;
  std::vector<DefinedName> names;
  SharedStrings strings;
  std::vector<CellValue::Format> xfFormats;

  CellValue::Format FormatOf(uint16_t xf) const {
    return xf < xfFormats.size() ? xfFormats[xf] : CellValue::Format::General;
  }
};

// Reads the globals from the start of the workbook stream. Fails for BIFF2-4,
// for a password-protected workbook and for a stream that is no workbook.
void ReadWorkbookGlobals(std::span<const uint8_t> stream, WorkbookGlobals& globals);

}  // namespace zelvik::ado::excel::biff
