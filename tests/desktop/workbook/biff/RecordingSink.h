#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"

namespace zelvik::ado::excel::test {

struct RecordedCell {
  uint32_t row;
  uint16_t column;
  CellValue::Kind kind;
  CellValue::Format format;
  double number;
  std::string text;
  uint32_t sharedString;
};

struct RecordedSheet {
  SheetInfo info;
  bool begun = false;
  bool ended = false;
  std::optional<std::pair<uint32_t, uint16_t>> dimension;
  std::vector<RecordedCell> cells;

  const RecordedCell* Find(uint32_t row, uint16_t column) const {
    for (const RecordedCell& cell : cells) {
      if (cell.row == row && cell.column == column) return &cell;
    }
    return nullptr;
  }
};

// Keeps everything a reader delivers, and records every breach of the sink's
// contract (order of calls, cells out of row order) as a text in `faults`.
class RecordingSink : public WorkbookSink {
 public:
  std::vector<RecordedSheet> sheets;
  std::vector<DefinedName> names;
  std::vector<std::string> faults;

  void AddSheet(const SheetInfo& sheet) override {
    if (current_ >= 0 || anyCells_) faults.push_back("sheet announced after cells");
    RecordedSheet recorded;
    recorded.info = sheet;
    sheets.push_back(std::move(recorded));
  }
  void AddDefinedName(const DefinedName& name) override { names.push_back(name); }
  void BeginSheetCells(int sheet) override {
    if (current_ >= 0) faults.push_back("BeginSheetCells inside another sheet");
    if (sheet < 0 || static_cast<size_t>(sheet) >= sheets.size()) {
      faults.push_back("BeginSheetCells for an unknown sheet");
      return;
    }
    if (sheets[sheet].begun) faults.push_back("a sheet's cells begun twice");
    current_ = sheet;
    sheets[sheet].begun = true;
    anyCells_ = true;
  }
  void SetMostCells(uint64_t) override {}
  void SetDimension(uint32_t lastRow, uint16_t lastColumn) override {
    if (current_ < 0) {
      faults.push_back("SetDimension outside a sheet");
      return;
    }
    if (!sheets[current_].cells.empty()) faults.push_back("SetDimension after cells");
    sheets[current_].dimension = std::make_pair(lastRow, lastColumn);
  }
  void AddCell(uint32_t row, uint16_t column, const CellValue& value) override {
    if (current_ < 0) {
      faults.push_back("AddCell outside a sheet");
      return;
    }
    std::vector<RecordedCell>& cells = sheets[current_].cells;
    if (!cells.empty() &&
        (cells.back().row > row || (cells.back().row == row && cells.back().column >= column))) {
      faults.push_back("cell out of order at row " + std::to_string(row) + " column " +
                       std::to_string(column));
    }
    cells.push_back({row, column, value.kind, value.format, value.number, std::string(value.text),
                     value.sharedString});
  }
  void DiscardSheetCells() override {
    if (current_ < 0) {
      faults.push_back("DiscardSheetCells outside a sheet");
      return;
    }
    sheets[current_].cells.clear();
    sheets[current_].dimension.reset();
  }
  void EndSheetCells() override {
    if (current_ < 0) {
      faults.push_back("EndSheetCells outside a sheet");
      return;
    }
    sheets[current_].ended = true;
    current_ = -1;
  }

 private:
  int current_ = -1;
  bool anyCells_ = false;
};

}  // namespace zelvik::ado::excel::test
