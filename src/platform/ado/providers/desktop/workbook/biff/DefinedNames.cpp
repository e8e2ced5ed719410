#include "platform/ado/providers/desktop/workbook/biff/DefinedNames.h"

#include <array>
#include <string_view>

#include "platform/ado/providers/desktop/workbook/biff/ContinuedReader.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel::biff {

namespace {

constexpr uint16_t kBuiltIn = 0x0020;

// Built-in names are stored as a one-character code.
constexpr std::array<std::string_view, 14> kBuiltInNames = {
    "Consolidate_Area", "Auto_Open",       "Auto_Close",   "Extract",        "Database",
    "Criteria",         "Print_Area",      "Print_Titles", "Recorder",       "Data_Form",
    "Auto_Activate",    "Auto_Deactivate", "Sheet_Title",  "_FilterDatabase"};

// Formula tokens, without their class bits.
constexpr uint8_t kRef = 0x24;
constexpr uint8_t kArea = 0x25;
constexpr uint8_t kMemArea = 0x26;
constexpr uint8_t kMemErr = 0x27;
constexpr uint8_t kMemNoMem = 0x28;
constexpr uint8_t kMemFunc = 0x29;
constexpr uint8_t kMemAreaN = 0x2E;
constexpr uint8_t kMemNoMemN = 0x2F;
constexpr uint8_t kRef3d = 0x3A;
constexpr uint8_t kArea3d = 0x3B;

uint8_t BaseToken(uint8_t token) { return token < 0x20 ? token : (token & 0x1F) | 0x20; }

struct Area {
  int sheet = -1;  // -1: not a sheet of this workbook, or no sheet named
  uint32_t firstRow = 0, lastRow = 0;
  uint16_t firstColumn = 0, lastColumn = 0;
};

int SheetOfXti(uint16_t index, const SheetReferences& references, size_t sheetCount) {
  if (index >= references.xti.size()) return -1;
  const SheetReferences::Xti& xti = references.xti[index];
  // Files without SUPBOOK records only ever refer to themselves.
  bool self = references.bookIsSelf.empty() ||
              (xti.book < references.bookIsSelf.size() && references.bookIsSelf[xti.book]);
  if (!self || xti.firstSheet >= sheetCount) return -1;
  return xti.firstSheet;
}

int SheetOfBiff5(int16_t externIndex, uint16_t firstSheet, const SheetReferences& references,
                 size_t sheetCount) {
  // A negative index refers to this workbook, with the sheet given directly.
  if (externIndex < 0) return firstSheet < sheetCount ? firstSheet : -1;
  size_t entry = static_cast<size_t>(externIndex) - 1;
  if (externIndex == 0 || entry >= references.biff5Sheets.size()) return -1;
  return references.biff5Sheets[entry];
}

// The first area a name's formula refers to: the leading reference token,
// after any tokens that only announce a list of areas.
bool FirstArea(ByteReader formula, int biff, const SheetReferences& references, size_t sheetCount,
               int localSheet, Area& area) {
  while (formula.Remaining() > 0) {
    uint8_t token = BaseToken(formula.U8());
    switch (token) {
      case kMemArea:
      case kMemErr:
      case kMemNoMem:
        formula.Skip(6);
        continue;
      case kMemFunc:
      case kMemAreaN:
      case kMemNoMemN:
        formula.Skip(2);
        continue;
      case kRef3d:
      case kArea3d: {
        bool isArea = token == kArea3d;
        if (biff == 8) {
          area.sheet = SheetOfXti(formula.U16(), references, sheetCount);
          area.firstRow = formula.U16();
          area.lastRow = isArea ? formula.U16() : area.firstRow;
          area.firstColumn = formula.U16() & 0x3FFF;
          area.lastColumn = isArea ? formula.U16() & 0x3FFF : area.firstColumn;
        } else {
          auto externIndex = static_cast<int16_t>(formula.U16());
          formula.Skip(8);
          uint16_t firstSheet = formula.U16();
          formula.Skip(2);
          area.sheet = SheetOfBiff5(externIndex, firstSheet, references, sheetCount);
          area.firstRow = formula.U16() & 0x3FFF;
          area.lastRow = isArea ? formula.U16() & 0x3FFF : area.firstRow;
          area.firstColumn = formula.U8();
          area.lastColumn = isArea ? formula.U8() : area.firstColumn;
        }
        return area.sheet >= 0;
      }
      case kRef:
      case kArea: {
        // A reference without a sheet lies on the sheet the name belongs to.
        bool isArea = token == kArea;
        area.sheet = localSheet;
        if (biff == 8) {
          area.firstRow = formula.U16();
          area.lastRow = isArea ? formula.U16() : area.firstRow;
          area.firstColumn = formula.U16() & 0x3FFF;
          area.lastColumn = isArea ? formula.U16() & 0x3FFF : area.firstColumn;
        } else {
          area.firstRow = formula.U16() & 0x3FFF;
          area.lastRow = isArea ? formula.U16() & 0x3FFF : area.firstRow;
          area.firstColumn = formula.U8();
          area.lastColumn = isArea ? formula.U8() : area.firstColumn;
        }
        return area.sheet >= 0;
      }
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

DefinedName ReadDefinedName(ByteReader body, int biff, const CodePageDecoder& text,
                            const SheetReferences& references, size_t sheetCount) {
  DefinedName name;
  uint16_t options = body.U16();
  body.Skip(1);  // keyboard shortcut
  uint8_t characters = body.U8();
  uint16_t formulaSize = body.U16();
  body.Skip(2);
  uint16_t itab = body.U16();
  body.Skip(4);  // menu, description, help and status text lengths
  if (itab != 0 && itab <= sheetCount) name.sheet = itab - 1;

  std::string stored;
  if (biff == 8) {
    bool utf16 = characters > 0 && (body.U8() & 0x01);
    ReadCharacters(body, characters, utf16, stored);
  } else {
    text.Append(body.Take(characters), characters, stored);
  }
  name.builtIn = options & kBuiltIn;
  if (name.builtIn && stored.size() == 1 &&
      static_cast<uint8_t>(stored[0]) < kBuiltInNames.size()) {
    name.name = kBuiltInNames[static_cast<uint8_t>(stored[0])];
  } else {
    name.name = std::move(stored);
  }

  // A formula cut short only means the name has no usable range.
  size_t available = formulaSize < body.Remaining() ? formulaSize : body.Remaining();
  Area area;
  bool found = false;
  try {
    found = FirstArea(ByteReader(body.Current(), available), biff, references, sheetCount,
                      name.sheet, area);
  } catch (const Error&) {
    found = false;
  }
  if (found) {
    name.rangeSheet = area.sheet;
    name.firstRow = area.firstRow;
    name.lastRow = area.lastRow;
    name.firstColumn = area.firstColumn;
    name.lastColumn = area.lastColumn;
  }
  return name;
}

}  // namespace zelvik::ado::excel::biff
