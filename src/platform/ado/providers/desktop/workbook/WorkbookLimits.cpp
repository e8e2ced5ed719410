#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"

#include "zelvik/Error.h"

namespace zelvik::ado::excel {

void ThrowTooLarge(const std::string& what, uint64_t limit) {
  throw Error(errc::OutOfMemory,
              "the workbook is too large to read: " + what + " would take more than " +
                  std::to_string(limit >> 20) + " MB",
              "Workbook");
}

}  // namespace zelvik::ado::excel
