#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ado/providers/desktop/workbook/BlockPopulator.h"
#include "platform/ado/providers/desktop/workbook/WorkbookLimits.h"
#include "platform/ado/providers/desktop/workbook/WorkbookModel.h"
#include "platform/ado/providers/desktop/workbook/WorkbookSink.h"

namespace zelvik::ado::excel {

// What a model holds of its cells: every value, or the kind of every cell
// and the values of the rows that name and type its tables' columns (a
// sheet's first row with cells, a defined name's first row, and the rows
// the type guess reads after each), which is what the checks read.
enum class ValuesHeld : uint8_t { All, Deciding };

// Fills a model from what a reader streams. Every position and index coming
// from the file is checked here, so a damaged file fails with an Error and
// never touches memory outside the model. What the model takes is counted
// against the limits as it grows, so a file that asks for too much fails as
// too large before it is held.
class WorkbookBuilder : public WorkbookSink {
 public:
  explicit WorkbookBuilder(WorkbookModel& model, const WorkbookLimits& limits = {},
                           ValuesHeld values = ValuesHeld::All);

  void AddSheet(const SheetInfo& sheet) override;
  void AddDefinedName(const DefinedName& name) override;
  void BeginSheetCells(int sheet) override;
  void SetMostCells(uint64_t cells) override { mostCells_ = cells; }
  void SetDimension(uint32_t lastRow, uint16_t lastColumn) override;
  void AddCell(uint32_t row, uint16_t column, const CellValue& value) override;
  uint32_t ValuesKeptBelow() const override { return deciding_ ? heldEnd_ : UINT32_MAX; }
  void EndSheetCells() override;
  void DiscardSheetCells() override;

 private:
  // A column of the sheet whose cells arrive: the run they go to, and the
  // runs before it.
  struct ColumnCells {
    uint16_t number = 0;
    CellRun open;
    std::vector<CellRun> closed;
  };
  // A cell that arrived after the cells below it in its column, in rows no
  // run holds; it takes its place when the sheet ends.
  struct LateCell {
    uint32_t row;
    uint16_t column;
    CellKind kind;
    CellSlot slot;
  };

  void Reserve(uint32_t rows, uint32_t columns);
  uint64_t RunBytes(uint32_t capacity) const;
  // Keeps the value of a cell on a row below heldEnd_ where the model holds
  // only some.
  [[gnu::noinline]] void HoldValue(uint32_t row, uint16_t column, const CellValue& value);
  void SettleHeldValues();
  ColumnCells& CellsOf(uint16_t column);
  // The open run of `cells`, with room for `row`, which lies at or after its start.
  CellRun& MakeRoom(ColumnCells& cells, uint32_t row);
  void StartRun(CellRun& run, uint32_t row);
  void Grow(CellRun& run, uint32_t row);
  void Close(ColumnCells& cells);
  [[gnu::noinline]] void AddCellMakingRoom(uint32_t row, uint16_t column, const CellValue& value);
  void AddLate(ColumnCells& cells, uint32_t row, const CellValue& value);
  void PlaceLateCells();
  // Leaves the run's size behind: an open run is settled when its size is needed.
  void Store(CellRun& run, uint32_t at, const CellValue& value) {
    const CellKind kind = KindOf(value);
    if (kind == CellKind::Text) return StoreText(run, at, value);
    run.kinds[at] = kind;
    if (run.slots != nullptr) run.slots[at].number = value.number;
  }
  static void Settle(CellRun& run);
  [[gnu::noinline]] void StoreText(CellRun& run, uint32_t at, const CellValue& value);
  CellSlot TextSlot(const CellValue& value);
  static CellKind KindOf(const CellValue& value);
  static CellKind TextKind(const CellValue& value) {
    return value.text.empty() ? CellKind::EmptyText : CellKind::Text;
  }
  void Hold(uint64_t bytes);
  void Release(uint64_t bytes) { held_ -= bytes; }
  void ReleaseRun(CellRun& run);

  WorkbookModel& model_;
  WorkbookLimits limits_;
  size_t slotBytes_;  // of a row in a run: none where the runs hold kinds only
  bool deciding_;
  // Rows from here on hold no value kept aside; UINT32_MAX until the first
  // cell of a sheet whose rows' values are kept aside has come.
  uint32_t heldEnd_ = 0;
  int current_ = -1;
  SheetData* sheet_ = nullptr;  // the sheet whose cells arrive, model_.sheets[current_]
  std::vector<ColumnCells> columns_;
  // By column number: 1 + the column's place in columns_, 0 while it has none.
  std::vector<uint32_t> placeOf_;
  std::vector<LateCell> late_;
  uint64_t mostCells_ = UINT64_MAX;
  uint64_t reserved_ = 0;  // bytes of the sheet's block
  uint64_t held_ = 0;      // bytes of the model counted against limits_.cellBytes
  // Faults in the sheet's block while its cells arrive, when the block is
  // too large to be faulted in when it is made.
  std::optional<BlockPopulator> populator_;
};

}  // namespace zelvik::ado::excel
