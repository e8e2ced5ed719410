#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"
#include "platform/progress/ProgressSink.h"

namespace zelvik::ado::excel {

// Passes a reader's cells on unchanged and tells `progress` how far the
// read of each sheet has got: rows read, of the rows its recorded range
// holds when the file records one. Readers go through it only while someone
// listens, so a read costs nothing more otherwise.
class SheetReadProgress : public WorkbookSink {
 public:
  SheetReadProgress(WorkbookSink& target, progress::ProgressSink& progress)
      : target_(target), progress_(progress) {}

  void AddSheet(const SheetInfo& sheet) override;
  void AddDefinedName(const DefinedName& name) override { target_.AddDefinedName(name); }
  void BeginSheetCells(int sheet) override;
  void SetMostCells(uint64_t cells) override { target_.SetMostCells(cells); }
  void SetDimension(uint32_t lastRow, uint16_t lastColumn) override;
  void AddCell(uint32_t row, uint16_t column, const CellValue& value) override;
  uint32_t ValuesKeptBelow() const override { return target_.ValuesKeptBelow(); }
  void EndSheetCells() override;
  void DiscardSheetCells() override;

 private:
  void Report(int64_t done);

  WorkbookSink& target_;
  progress::ProgressSink& progress_;
  std::vector<std::string> sheets_;
  std::string sheet_;
  int64_t rows_ = 0;         // of the recorded range; 0 when unknown
  uint64_t nextReport_ = 0;  // the row whose cells report next
};

}  // namespace zelvik::ado::excel
