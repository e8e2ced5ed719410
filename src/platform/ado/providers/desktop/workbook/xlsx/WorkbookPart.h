#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "platform/ado/providers/desktop/workbook/xlsx/ZipPackage.h"

namespace zelvik::ado::excel::xlsx {

// What workbook.xml says: the sheets in tab order and the defined names.
struct WorkbookPart {
  struct Sheet {
    std::string name;
    std::string relationshipId;
    bool visible = true;  // state "hidden" and "veryHidden" are not
  };
  struct Name {
    std::string name;
    std::optional<int> localSheet;  // localSheetId
    std::string formula;
  };
  bool date1904 = false;
  std::vector<Sheet> sheets;
  std::vector<Name> names;
};

WorkbookPart ReadWorkbookPart(const ZipPackage& package, const std::string& partName,
                              const WorkbookLimits& limits);

}  // namespace zelvik::ado::excel::xlsx
