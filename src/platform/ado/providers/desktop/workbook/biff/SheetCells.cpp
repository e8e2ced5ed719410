#include "platform/ado/providers/desktop/workbook/biff/SheetCells.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/workbook/biff/BiffError.h"
#include "platform/ado/providers/desktop/workbook/biff/ContinuedReader.h"
#include "platform/ado/providers/desktop/workbook/biff/RecordIds.h"
#include "platform/ado/providers/desktop/workbook/biff/RecordStream.h"
#include "platform/com/OleDate.h"

namespace zelvik::ado::excel::biff {

namespace {

constexpr uint16_t kDialogSheet = 0x0010;
constexpr uint32_t kMaxRow = 65535;
constexpr uint32_t kMaxColumn = 255;

// Calls visit for each record of the sheet substream at offset, skipping the
// substreams of charts embedded in the sheet.
template <typename Visit>
void ForEachSheetRecord(std::span<const uint8_t> stream, uint32_t offset, Visit&& visit) {
  RecordStream records(stream, offset);
  Record record;
  if (!records.Next(record) || record.id != record::Bof) {
    ThrowDamaged("a sheet does not start where the workbook says");
  }
  int depth = 1;
  while (records.Next(record)) {
    if (record.id == record::Bof) {
      ++depth;
    } else if (record.id == record::Eof) {
      if (--depth == 0) return;
    } else if (depth == 1) {
      visit(record, records);
    }
  }
}

uint16_t ClampColumn(uint32_t column) { return static_cast<uint16_t>(std::min(column, 0xFFFFu)); }

double RkNumber(uint32_t rk) {
  double value;
  if (rk & 0x02) {
    value = static_cast<int32_t>(rk) >> 2;
  } else {
    uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) ? value / 100 : value;
}

std::string_view ErrorText(uint8_t code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    default:
      return "#N/A";
  }
}

class CellDecoder {
 public:
  explicit CellDecoder(const WorkbookGlobals& globals) : globals_(globals) { text_.reserve(256); }

  // Decodes one record of the sheet; emit(row, column, value) for each value.
  template <typename Emit>
  void Decode(const Record& record, RecordStream& records, Emit&& emit) {
    ByteReader body = record.Body();
    if (record.id == record::String) {
      if (!pendingString_) return;
      pendingString_ = false;
      ReadStringRecord(record, records);
      emit(pendingRow_, pendingColumn_, Text());
      return;
    }
    if (!IsCell(record.id)) return;
    pendingString_ = false;
    if (record.id == record::Blank || record.id == record::MulBlank) return;
    uint16_t row = body.U16();
    uint16_t column = body.U16();
    switch (record.id) {
      case record::Number: {
        uint16_t xf = body.U16();
        emit(row, column, Number(body.F64(), xf));
        break;
      }
      case record::Rk: {
        uint16_t xf = body.U16();
        emit(row, column, Number(RkNumber(body.U32()), xf));
        break;
      }
      case record::MulRk: {
        size_t count = record.size >= 6 ? (record.size - 6u) / 6 : 0;
        for (size_t i = 0; i < count; ++i) {
          uint16_t xf = body.U16();
          emit(row, ClampColumn(column + i), Number(RkNumber(body.U32()), xf));
        }
        break;
      }
      case record::Label:
      case record::RString:
        body.U16();
        ReadCellString(body);
        emit(row, column, Text());
        break;
      case record::LabelSst: {
        body.U16();
        CellValue value;
        value.kind = CellValue::Kind::Text;
        value.sharedString = body.U32();
        value.text = globals_.strings.Get(value.sharedString);
        emit(row, column, value);
        break;
      }
      case record::BoolErr: {
        body.U16();
        uint8_t stored = body.U8();
        emit(row, column, body.U8() ? Error(stored) : Boolean(stored));
        break;
      }
      case record::Formula:
        DecodeFormula(body, row, column, emit);
        break;
    }
  }

  static bool IsCell(uint16_t id) {
    switch (id) {
      case record::Number:
      case record::Rk:
      case record::MulRk:
      case record::Label:
      case record::RString:
      case record::LabelSst:
      case record::BoolErr:
      case record::Formula:
      case record::Blank:
      case record::MulBlank:
        return true;
      default:
        return false;
    }
  }

 private:
  template <typename Emit>
  void DecodeFormula(ByteReader& body, uint16_t row, uint16_t column, Emit&& emit) {
    uint16_t xf = body.U16();
    const uint8_t* result = body.Take(8);
    if (result[6] != 0xFF || result[7] != 0xFF) {
      ByteReader number(result, 8);
      emit(row, column, Number(number.F64(), xf));
      return;
    }
    switch (result[0]) {
      case 0:  // the text follows in a STRING record
        pendingString_ = true;
        pendingRow_ = row;
        pendingColumn_ = column;
        break;
      case 1:
        emit(row, column, Boolean(result[2]));
        break;
      case 2:
        emit(row, column, Error(result[2]));
        break;
      case 3:
        text_.clear();
        emit(row, column, Text());
        break;
    }
  }

  void ReadCellString(ByteReader& body) {
    text_.clear();
    uint16_t characters = body.U16();
    if (globals_.biff == 8) {
      bool utf16 = characters > 0 && (body.U8() & 0x01);
      ReadCharacters(body, characters, utf16, text_);
    } else {
      globals_.text.Append(body.Take(characters), characters, text_);
    }
  }

  void ReadStringRecord(const Record& record, RecordStream& records) {
    text_.clear();
    if (globals_.biff == 8) {
      ContinuedReader reader(record, &records);
      uint16_t characters = reader.U16();
      reader.Characters(characters, characters > 0 && (reader.U8() & 0x01), text_);
    } else {
      ByteReader body = record.Body();
      ReadCellString(body);
    }
  }

  CellValue Number(double number, uint16_t xf) const {
    CellValue value;
    value.format = globals_.FormatOf(xf);
    value.number = number;
    if (value.format == CellValue::Format::Date && globals_.date1904)
      value.number += static_cast<double>(com::kDate1904Start);
    return value;
  }
  CellValue Text() const {
    CellValue value;
    value.kind = CellValue::Kind::Text;
    value.text = text_;
    return value;
  }
  static CellValue Boolean(uint8_t stored) {
    CellValue value;
    value.kind = CellValue::Kind::Boolean;
    value.number = stored ? 1 : 0;
    return value;
  }
  static CellValue Error(uint8_t code) {
    CellValue value;
    value.kind = CellValue::Kind::Error;
    value.number = code;
    value.text = ErrorText(code);
    return value;
  }

  const WorkbookGlobals& globals_;
  std::string text_;
  bool pendingString_ = false;
  uint16_t pendingRow_ = 0;
  uint16_t pendingColumn_ = 0;
};

// A value kept while an out-of-order sheet is sorted; text lives in an arena.
struct BufferedCell {
  uint32_t row;
  uint16_t column;
  CellValue::Kind kind;
  CellValue::Format format;
  double number;
  size_t textBegin;
  size_t textSize;
};

void EmitSorted(std::vector<BufferedCell>& cells, const std::string& arena, WorkbookSink& sink) {
  std::stable_sort(cells.begin(), cells.end(), [](const BufferedCell& a, const BufferedCell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  for (size_t i = 0; i < cells.size(); ++i) {
    const BufferedCell& cell = cells[i];
    bool overwritten =
        i + 1 < cells.size() && cells[i + 1].row == cell.row && cells[i + 1].column == cell.column;
    if (overwritten) continue;
    CellValue value;
    value.kind = cell.kind;
    value.format = cell.format;
    value.number = cell.number;
    value.text = std::string_view(arena).substr(cell.textBegin, cell.textSize);
    sink.AddCell(cell.row, cell.column, value);
  }
}

}  // namespace

SheetSurvey SurveySheet(std::span<const uint8_t> stream, uint32_t offset, int biff) {
  SheetSurvey survey;
  uint64_t previous = 0;
  bool any = false;
  auto extend = [&](uint32_t row, uint32_t lastColumn) {
    survey.lastRow = survey.hasRange ? std::max(survey.lastRow, row) : row;
    uint16_t column = ClampColumn(lastColumn);
    survey.lastColumn = survey.hasRange ? std::max(survey.lastColumn, column) : column;
    survey.hasRange = true;
  };
  auto value = [&](uint32_t row, uint32_t first, uint32_t last) {
    uint64_t key = static_cast<uint64_t>(row) << 32 | first;
    if (any && key <= previous) survey.ordered = false;
    previous = static_cast<uint64_t>(row) << 32 | last;
    any = true;
    survey.cells += last - first + 1;
    extend(row, last);
  };
  ForEachSheetRecord(stream, offset, [&](const Record& record, RecordStream&) {
    ByteReader body = record.Body();
    switch (record.id) {
      case record::WsBool:
        survey.dialog = body.U16() & kDialogSheet;
        return;
      case record::Dimensions: {
        bool wide = biff == 8 && record.size >= 14;
        uint32_t firstRow = wide ? body.U32() : body.U16();
        uint32_t rowEnd = wide ? body.U32() : body.U16();
        uint16_t firstColumn = body.U16();
        uint16_t columnEnd = body.U16();
        // Writers record an empty sheet as an empty range; a range past the
        // format's limits is clipped to them.
        if (rowEnd > firstRow && columnEnd > firstColumn) {
          extend(std::min(rowEnd - 1, kMaxRow), std::min<uint32_t>(columnEnd - 1u, kMaxColumn));
        }
        return;
      }
      case record::MulRk:
      case record::MulBlank: {
        uint16_t row = body.U16();
        uint16_t first = body.U16();
        size_t width = record.id == record::MulRk ? 6 : 2;
        if (record.size < 6 + width) return;
        size_t count = (record.size - 6u) / width;  // the last column closes the record
        uint32_t last = first + static_cast<uint32_t>(count) - 1;
        if (record.id == record::MulRk) {
          value(row, first, last);
        } else {
          extend(row, last);
        }
        return;
      }
      case record::Blank: {
        uint16_t row = body.U16();
        extend(row, body.U16());
        return;
      }
      default:
        if (CellDecoder::IsCell(record.id)) {
          uint16_t row = body.U16();
          uint16_t column = body.U16();
          value(row, column, column);
        }
    }
  });
  return survey;
}

void ReadSheetCells(const WorkbookGlobals& globals, std::span<const uint8_t> stream,
                    uint32_t offset, const SheetSurvey& survey, WorkbookSink& sink) {
  CellDecoder decoder(globals);
  if (survey.ordered) {
    ForEachSheetRecord(stream, offset, [&](const Record& record, RecordStream& records) {
      decoder.Decode(record, records, [&](uint32_t row, uint16_t column, const CellValue& value) {
        sink.AddCell(row, column, value);
      });
    });
    return;
  }
  std::vector<BufferedCell> cells;
  std::string arena;
  ForEachSheetRecord(stream, offset, [&](const Record& record, RecordStream& records) {
    decoder.Decode(record, records, [&](uint32_t row, uint16_t column, const CellValue& value) {
      cells.push_back(
          {row, column, value.kind, value.format, value.number, arena.size(), value.text.size()});
      arena.append(value.text);
    });
  });
  EmitSorted(cells, arena, sink);
}

}  // namespace zelvik::ado::excel::biff
