#include "platform/ado/providers/desktop/workbook/biff/WorkbookGlobals.h"

#include <algorithm>
#include <unordered_map>

#include "platform/ado/providers/desktop/workbook/biff/BiffError.h"
#include "platform/ado/providers/desktop/workbook/biff/ContinuedReader.h"
#include "platform/ado/providers/desktop/workbook/biff/DefinedNames.h"
#include "platform/ado/providers/desktop/workbook/biff/NumberFormat.h"
#include "platform/ado/providers/desktop/workbook/biff/RecordIds.h"
#include "platform/ado/providers/desktop/workbook/biff/RecordStream.h"

namespace zelvik::ado::excel::biff {

void SharedStrings::Add(std::string_view text) {
  pool_.append(text);
  EndString();
}

std::string_view SharedStrings::Get(uint32_t index) const {
  if (index >= ends_.size()) ThrowDamaged("a cell refers to a shared string that does not exist");
  uint32_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(pool_).substr(begin, ends_[index] - begin);
}

namespace {

constexpr uint16_t kWorkbookGlobals = 0x0005;
constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kBiff5 = 0x0500;
constexpr uint16_t kSelfReference = 0x0401;

// Calls visit for each record of the globals substream, up to its EOF.
template <typename Visit>
void ForEachGlobalRecord(std::span<const uint8_t> stream, Visit&& visit) {
  RecordStream records(stream, 0);
  Record record;
  records.Next(record);  // the BOF, checked by the caller
  while (records.Next(record)) {
    // A BOF here means the globals ended without their EOF.
    if (record.id == record::Eof || record.id == record::Bof) return;
    visit(record, records);
  }
}

int ReadBof(std::span<const uint8_t> stream) {
  RecordStream records(stream, 0);
  Record bof;
  if (!records.Next(bof)) {
    ThrowUnreadable("the file is not a workbook (its workbook stream is empty)");
  }
  if (bof.id == record::Biff2Bof || bof.id == record::Biff3Bof || bof.id == record::Biff4Bof) {
    ThrowUnreadable("this workbook format (BIFF2/3/4) is not supported");
  }
  if (bof.id != record::Bof || bof.size < 4) {
    ThrowUnreadable(
        "the file is not a workbook (its workbook stream does not start with a BOF record)");
  }
  ByteReader body = bof.Body();
  uint16_t version = body.U16();
  uint16_t kind = body.U16();
  if (kind != kWorkbookGlobals) {
    ThrowUnreadable("the file is not a workbook (its stream does not start with workbook globals)");
  }
  if (version == kBiff8) return 8;
  if (version == kBiff5) return 5;
  if (version < kBiff5) ThrowUnreadable("this workbook format (BIFF2/3/4) is not supported");
  // Some writers leave the version out; BIFF8's BOF is the longer one.
  return bof.size >= 16 ? 8 : 5;
}

// A BIFF5 string with a one-byte length, in the workbook's code page.
void ReadByteString(ByteReader& body, CodePageDecoder& text, std::string& out) {
  uint8_t length = body.U8();
  text.Append(body.Take(length), length, out);
}

void ReadSheetName(ByteReader& body, WorkbookGlobals& globals, std::string& out) {
  if (globals.biff == 8) {
    uint8_t characters = body.U8();
    bool utf16 = body.U8() & 0x01;
    ReadCharacters(body, characters, utf16, out);
  } else {
    ReadByteString(body, globals.text, out);
  }
}

SheetEntry ReadBoundSheet(const Record& record, WorkbookGlobals& globals) {
  ByteReader body = record.Body();
  SheetEntry entry;
  entry.offset = body.U32();
  entry.info.visible = (body.U8() & 0x03) == 0;
  switch (body.U8()) {
    case 0:
      entry.info.kind = SheetInfo::Kind::Worksheet;
      break;
    case 1:
      entry.info.kind = SheetInfo::Kind::Macro;
      break;
    case 2:
      entry.info.kind = SheetInfo::Kind::Chart;
      break;
    default:  // VB module
      entry.info.kind = SheetInfo::Kind::Other;
  }
  ReadSheetName(body, globals, entry.info.name);
  return entry;
}

void ReadSharedStrings(const Record& record, RecordStream& records, SharedStrings& strings) {
  ContinuedReader reader(record, &records);
  reader.U32();  // total references
  uint32_t unique = reader.U32();
  for (uint32_t i = 0; i < unique && !reader.AtEnd(); ++i) {
    uint16_t characters = reader.U16();
    reader.UnicodeString(characters, strings.Pool());
    strings.EndString();
  }
}

void ReadFormat(const Record& record, int biff, CodePageDecoder& text,
                std::unordered_map<uint16_t, std::string>& codes) {
  std::string code;
  uint16_t id;
  if (biff == 8) {
    ContinuedReader reader(record, nullptr);
    id = reader.U16();
    uint16_t characters = reader.U16();
    reader.UnicodeString(characters, code);
  } else {
    ByteReader body = record.Body();
    id = body.U16();
    ReadByteString(body, text, code);
  }
  codes[id] = std::move(code);
}

void ReadExternSheet8(const Record& record, RecordStream& records, SheetReferences& references) {
  ContinuedReader reader(record, &records);
  uint16_t count = reader.U16();
  for (uint16_t i = 0; i < count; ++i) {
    SheetReferences::Xti xti;
    xti.book = reader.U16();
    xti.firstSheet = reader.U16();
    reader.U16();  // last sheet
    references.xti.push_back(xti);
  }
}

// BIFF5 EXTERNSHEET: an encoded document name; type 3 names a sheet of this
// workbook, which the sheet list resolves once it is complete.
void ReadExternSheet5(const Record& record, CodePageDecoder& text,
                      std::vector<std::string>& names) {
  ByteReader body = record.Body();
  uint8_t length = body.U8();
  std::string name;
  if (length > 0 && body.U8() == 0x03) text.Append(body.Take(length - 1u), length - 1u, name);
  names.push_back(std::move(name));
}

}  // namespace

void ReadWorkbookGlobals(std::span<const uint8_t> stream, WorkbookGlobals& globals) {
  globals.biff = ReadBof(stream);

  // Settings that decide how the rest reads, wherever they sit.
  ForEachGlobalRecord(stream, [&](const Record& record, RecordStream&) {
    if (record.id == record::FilePass) {
      ThrowUnreadable("the workbook is protected by a password");
    } else if (record.id == record::CodePage && globals.biff == 5) {
      globals.text.SetCodePage(record.Body().U16());
    } else if (record.id == record::DateMode) {
      globals.date1904 = record.Body().U16() == 1;
    }
  });

  std::unordered_map<uint16_t, std::string> formatCodes;
  std::vector<uint16_t> xfFormatIds;
  std::vector<Record> nameRecords;
  std::vector<std::string> biff5ExternNames;
  SheetReferences references;
  ForEachGlobalRecord(stream, [&](const Record& record, RecordStream& records) {
    switch (record.id) {
      case record::BoundSheet:
        globals.sheets.push_back(ReadBoundSheet(record, globals));
        break;
      case record::Sst:
        if (globals.biff == 8) ReadSharedStrings(record, records, globals.strings);
        break;
      case record::Format:
        ReadFormat(record, globals.biff, globals.text, formatCodes);
        break;
      case record::Xf: {
        ByteReader body = record.Body();
        body.U16();  // font
        xfFormatIds.push_back(body.U16());
        break;
      }
      case record::Name:
        nameRecords.push_back(record);
        break;
      case record::SupBook: {
        ByteReader body = record.Body();
        body.U16();
        references.bookIsSelf.push_back(record.size == 4 && body.U16() == kSelfReference);
        break;
      }
      case record::ExternSheet:
        if (globals.biff == 8) {
          ReadExternSheet8(record, records, references);
        } else {
          ReadExternSheet5(record, globals.text, biff5ExternNames);
        }
        break;
    }
  });

  globals.xfFormats.reserve(xfFormatIds.size());
  for (uint16_t id : xfFormatIds) {
    auto builtIn = BuiltInFormat(id);
    auto code = formatCodes.find(id);
    globals.xfFormats.push_back(builtIn                     ? *builtIn
                                : code != formatCodes.end() ? ClassifyFormatCode(code->second)
                                                            : CellValue::Format::General);
  }

  for (const std::string& externName : biff5ExternNames) {
    auto sheet =
        std::find_if(globals.sheets.begin(), globals.sheets.end(), [&](const SheetEntry& entry) {
          return !externName.empty() && entry.info.name == externName;
        });
    references.biff5Sheets.push_back(
        sheet == globals.sheets.end() ? -1 : static_cast<int>(sheet - globals.sheets.begin()));
  }
  for (const Record& record : nameRecords) {
    globals.names.push_back(ReadDefinedName(record.Body(), globals.biff, globals.text, references,
                                            globals.sheets.size()));
  }
}

}  // namespace zelvik::ado::excel::biff
