#include "platform/ado/providers/desktop/workbook/SheetReadProgress.h"

#include <algorithm>

namespace zelvik::ado::excel {
namespace {

// A listener hears of a sheet's read about a hundred times at the most, and
// every so many rows when the size of the sheet is unknown.
constexpr uint64_t kRowsBetweenReportsUnsized = 16384;

}  // namespace

void SheetReadProgress::AddSheet(const SheetInfo& sheet) {
  sheets_.push_back(sheet.name);
  target_.AddSheet(sheet);
}

void SheetReadProgress::BeginSheetCells(int sheet) {
  sheet_ = sheet >= 0 && static_cast<size_t>(sheet) < sheets_.size() ? sheets_[sheet] : "";
  rows_ = 0;
  nextReport_ = kRowsBetweenReportsUnsized;
  target_.BeginSheetCells(sheet);
  Report(0);
}

void SheetReadProgress::SetDimension(uint32_t lastRow, uint16_t lastColumn) {
  rows_ = int64_t{lastRow} + 1;
  nextReport_ = std::max<uint64_t>(1, static_cast<uint64_t>(rows_) / 100);
  target_.SetDimension(lastRow, lastColumn);
}

void SheetReadProgress::AddCell(uint32_t row, uint16_t column, const CellValue& value) {
  if (row >= nextReport_) {
    Report(row);
    nextReport_ = row + std::max<uint64_t>(1, rows_ > 0 ? static_cast<uint64_t>(rows_) / 100
                                                        : kRowsBetweenReportsUnsized);
  }
  target_.AddCell(row, column, value);
}

void SheetReadProgress::EndSheetCells() {
  target_.EndSheetCells();
  if (rows_ > 0) Report(rows_);
}

// The sheet is read again from its start.
void SheetReadProgress::DiscardSheetCells() {
  target_.DiscardSheetCells();
  rows_ = 0;
  nextReport_ = kRowsBetweenReportsUnsized;
  Report(0);
}

void SheetReadProgress::Report(int64_t done) {
  Progress step;
  step.item = sheet_;
  step.done = done;
  step.total = rows_;
  progress_.Step(step);
}

}  // namespace zelvik::ado::excel
