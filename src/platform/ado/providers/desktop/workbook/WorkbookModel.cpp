#include "platform/ado/providers/desktop/workbook/WorkbookModel.h"

#include <algorithm>

namespace zelvik::ado::excel {

const SheetColumn* SheetData::Column(uint16_t number) const {
  const auto found =
      std::lower_bound(columns.begin(), columns.end(), number,
                       [](const SheetColumn& column, uint16_t n) { return column.number < n; });
  return found != columns.end() && found->number == number ? &*found : nullptr;
}

bool HeldValues::Holds(uint32_t first, uint32_t end) const {
  if (first >= end) return true;
  const auto after =
      std::upper_bound(rows.begin(), rows.end(), first,
                       [](uint32_t row, const auto& held) { return row < held.first; });
  return after != rows.begin() && first >= (after - 1)->first && end <= (after - 1)->second;
}

CellSlot HeldValues::Slot(uint32_t row, uint16_t column) const {
  const auto found = std::lower_bound(cells.begin(), cells.end(), std::pair(row, column),
                                      [](const Cell& cell, std::pair<uint32_t, uint16_t> at) {
                                        return std::pair(cell.row, cell.column) < at;
                                      });
  const bool there = found != cells.end() && found->row == row && found->column == column;
  return there ? found->slot : CellSlot{};
}

std::shared_ptr<const WorkbookModel> EveryValue::Model() {
  const std::lock_guard lock(mutex_);
  if (!model_) model_ = read_();
  return model_;
}

}  // namespace zelvik::ado::excel
