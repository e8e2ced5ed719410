#include "platform/ado/providers/desktop/workbook/WorkbookModel.h"

#include <algorithm>

namespace zelvik::ado::excel {

const SheetColumn* SheetData::Column(uint16_t number) const {
  const auto found =
      std::lower_bound(columns.begin(), columns.end(), number,
                       [](const SheetColumn& column, uint16_t n) { return column.number < n; });
  return found != columns.end() && found->number == number ? &*found : nullptr;
}

}  // namespace zelvik::ado::excel
