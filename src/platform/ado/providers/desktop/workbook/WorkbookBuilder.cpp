#include "platform/ado/providers/desktop/workbook/WorkbookBuilder.h"

#include <algorithm>
#include <string>

#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

// The largest sheet the file formats allow.
constexpr uint32_t kMaxRows = 1048576;
constexpr uint32_t kMaxColumns = 16384;
// A column's first run starts this small and doubles as its cells arrive.
constexpr uint32_t kFirstRunRows = 8;
// A run grows over a gap of empty rows only while at least about half of
// what it then spans holds values (plus this many rows): cells further
// apart start a run of their own, so that a few cells far down a sheet
// take no memory for the rows above them.
constexpr uint32_t kJoinedEmptyRows = 16;

[[noreturn]] void Fail(const std::string& why) {
  throw Error(errc::DataAccess, "the workbook is damaged: " + why, "Workbook");
}

// The model's kind of a cell, by the reader's kind and number format.
constexpr CellKind kKindOf[4][3] = {
    {CellKind::Number, CellKind::Date, CellKind::Currency},
    {CellKind::Text, CellKind::Text, CellKind::Text},
    {CellKind::Boolean, CellKind::Boolean, CellKind::Boolean},
    {CellKind::Error, CellKind::Error, CellKind::Error},
};

// Rows of kinds are padded to whole slots so that the slots after them stay aligned.
size_t Stride(uint32_t rows) { return (size_t{rows} + 7) / 8 * 8; }

void Place(CellRun& run, std::byte* kinds, std::byte* slots, uint32_t capacity) {
  run.kinds = reinterpret_cast<CellKind*>(kinds);
  run.slots = reinterpret_cast<CellSlot*>(slots);
  run.capacity = capacity;
}

uint32_t Filled(const CellRun& run) {
  return static_cast<uint32_t>(
      std::ranges::count_if(run.Kinds(), [](CellKind kind) { return kind != CellKind::Empty; }));
}

SheetExtent ExtentOf(const std::vector<SheetColumn>& columns) {
  SheetExtent extent;
  for (const SheetColumn& column : columns) {
    const uint32_t first = column.FirstRow();
    const uint32_t last = column.LastRow();
    if (!extent.hasCells) {
      extent = {true, first, last, column.number, column.number};
      continue;
    }
    extent.firstRow = std::min(extent.firstRow, first);
    extent.lastRow = std::max(extent.lastRow, last);
    extent.lastColumn = column.number;
  }
  return extent;
}

}  // namespace

WorkbookBuilder::WorkbookBuilder(WorkbookModel& model, const WorkbookLimits& limits,
                                 ValuesHeld values)
    : model_(model),
      limits_(limits),
      slotBytes_(values == ValuesHeld::All ? sizeof(CellSlot) : 0),
      deciding_(values == ValuesHeld::Deciding) {
  model_.strings.Limit(limits.textBytes, limits.textLength);
}

uint64_t WorkbookBuilder::RunBytes(uint32_t capacity) const {
  return Stride(capacity) * (1 + slotBytes_) + sizeof(CellRun);
}

CellKind WorkbookBuilder::KindOf(const CellValue& value) {
  return kKindOf[static_cast<size_t>(value.kind)][static_cast<size_t>(value.format)];
}

void WorkbookBuilder::Hold(uint64_t bytes) {
  held_ += bytes;
  model_.cellBytes = std::max(model_.cellBytes, held_);
  if (held_ > limits_.cellBytes) ThrowTooLarge("its cells", limits_.cellBytes);
}

void WorkbookBuilder::AddSheet(const SheetInfo& sheet) {
  Hold(sizeof(SheetData) + sheet.name.size());
  model_.sheets.emplace_back();
  model_.sheets.back().info = sheet;
  if (current_ >= 0) sheet_ = &model_.sheets[current_];
}

void WorkbookBuilder::AddDefinedName(const DefinedName& name) {
  Hold(sizeof(DefinedName) + name.name.size());
  model_.names.push_back(name);
}

void WorkbookBuilder::BeginSheetCells(int sheet) {
  if (sheet < 0 || static_cast<size_t>(sheet) >= model_.sheets.size()) {
    Fail("cells for sheet " + std::to_string(sheet) + ", which does not exist");
  }
  if (!model_.sheets[sheet].columns.empty()) {
    Fail("cells for sheet " + std::to_string(sheet) + " a second time");
  }
  current_ = sheet;
  sheet_ = &model_.sheets[sheet];
  mostCells_ = UINT64_MAX;
  if (deciding_) {
    sheet_->held.emplace();
    heldEnd_ = UINT32_MAX;
  }
  if (placeOf_.empty()) placeOf_.assign(kMaxColumns, 0);
}

void WorkbookBuilder::SetDimension(uint32_t lastRow, uint16_t lastColumn) {
  if (sheet_ == nullptr) Fail("a used range lies outside any sheet");
  if (lastRow >= kMaxRows || lastColumn >= kMaxColumns) Fail("the used range is out of bounds");
  sheet_->dimension = std::pair(lastRow, lastColumn);
  Reserve(lastRow + 1, lastColumn + 1);
}

// Lays out the columns of the recorded used range in one block, so that none
// of them regrows. Only a hint: not after cells, not when the sheet cannot
// hold half the cells the range spans, and not beyond what may still be held.
void WorkbookBuilder::Reserve(uint32_t rows, uint32_t columns) {
  const uint64_t cells = uint64_t{rows} * columns;
  if (!columns_.empty() || cells / 2 > mostCells_) return;
  const size_t stride = Stride(rows);
  const uint64_t bytes = stride * columns * (1 + slotBytes_) + columns * sizeof(CellRun);
  if (bytes > limits_.cellBytes - std::min(held_, limits_.cellBytes)) return;
  Hold(bytes);
  reserved_ = bytes;
  sheet_->block = CellBlock(stride * columns * (1 + slotBytes_));
  std::byte* const kinds = sheet_->block.Data();
  std::byte* const slots = slotBytes_ != 0 ? kinds + stride * columns : nullptr;
  if (!sheet_->block.Populated()) populator_.emplace(kinds, slots, stride, slotBytes_, columns);
  columns_.resize(columns);
  for (uint32_t i = 0; i < columns; ++i) {
    columns_[i].number = static_cast<uint16_t>(i);
    Place(columns_[i].open, kinds + i * stride,
          slots != nullptr ? slots + i * stride * slotBytes_ : nullptr, rows);
    placeOf_[i] = i + 1;
  }
}

WorkbookBuilder::ColumnCells& WorkbookBuilder::CellsOf(uint16_t column) {
  if (placeOf_[column] == 0) {
    columns_.emplace_back().number = column;
    placeOf_[column] = static_cast<uint32_t>(columns_.size());
  }
  return columns_[placeOf_[column] - 1];
}

void WorkbookBuilder::StartRun(CellRun& run, uint32_t row) {
  const uint32_t capacity = std::min(kFirstRunRows, kMaxRows - row);
  Hold(RunBytes(capacity));
  const size_t stride = Stride(capacity);
  run = CellRun{};
  run.firstRow = row;
  run.own = CellBlock(stride * (1 + slotBytes_));
  Place(run, run.own.Data(), slotBytes_ != 0 ? run.own.Data() + stride : nullptr, capacity);
}

void WorkbookBuilder::Grow(CellRun& run, uint32_t row) {
  const uint32_t capacity = static_cast<uint32_t>(std::min<uint64_t>(
      kMaxRows - run.firstRow,
      std::max<uint64_t>(row - run.firstRow + uint64_t{1}, run.capacity * uint64_t{2})));
  Hold(RunBytes(capacity));
  const size_t stride = Stride(capacity);
  CellBlock own(stride * (1 + slotBytes_));
  std::byte* const slots = slotBytes_ != 0 ? own.Data() + stride : nullptr;
  std::copy_n(run.kinds, run.size, reinterpret_cast<CellKind*>(own.Data()));
  if (slots != nullptr) std::copy_n(run.slots, run.size, reinterpret_cast<CellSlot*>(slots));
  ReleaseRun(run);
  run.own = std::move(own);
  Place(run, run.own.Data(), slots, capacity);
}

void WorkbookBuilder::ReleaseRun(CellRun& run) {
  // A run in the sheet's block stays counted with the block.
  if (run.own.Data() != nullptr) Release(RunBytes(run.capacity));
  run.own = CellBlock();
}

void WorkbookBuilder::Close(ColumnCells& cells) {
  Settle(cells.open);
  if (cells.open.size > 0) {
    cells.closed.push_back(std::move(cells.open));
  } else {
    ReleaseRun(cells.open);
  }
  cells.open = CellRun{};
}

CellRun& WorkbookBuilder::MakeRoom(ColumnCells& cells, uint32_t row) {
  CellRun& run = cells.open;
  if (run.capacity == 0) {
    StartRun(run, row);
  } else if (row - run.firstRow >= run.capacity) {
    Settle(run);
    const uint32_t filled = Filled(run);
    const uint32_t emptyWhenJoined = row - run.firstRow - filled;
    if (emptyWhenJoined <= filled + kJoinedEmptyRows) {
      Grow(run, row);
    } else {
      Close(cells);
      StartRun(cells.open, row);
    }
  }
  return cells.open;
}

// The common path, a number into a column with room, calls nothing, so that
// it saves no registers; texts and columns that need room go out of line.
void WorkbookBuilder::AddCell(uint32_t row, uint16_t column, const CellValue& value) {
  if (row < heldEnd_) [[unlikely]] {
    HoldValue(row, column, value);
  }
  // No column has a place outside a sheet, and no run room beyond the bounds.
  if (column < placeOf_.size()) [[likely]] {
    if (const uint32_t place = placeOf_[column]; place != 0) [[likely]] {
      CellRun& run = columns_[place - 1].open;
      const uint32_t at = row - run.firstRow;
      if (at < run.capacity) [[likely]] {
        return Store(run, at, value);
      }
    }
  }
  AddCellMakingRoom(row, column, value);
}

void WorkbookBuilder::AddCellMakingRoom(uint32_t row, uint16_t column, const CellValue& value) {
  if (sheet_ == nullptr) Fail("a cell lies outside any sheet");
  if (row >= kMaxRows || column >= kMaxColumns) {
    Fail("a cell lies outside the sheet (row " + std::to_string(row + 1) + ", column " +
         std::to_string(column + 1) + ")");
  }
  ColumnCells& cells = CellsOf(column);
  if (cells.open.capacity > 0 && row < cells.open.firstRow) return AddLate(cells, row, value);
  CellRun& run = MakeRoom(cells, row);
  Store(run, row - run.firstRow, value);
}

// A cell above the open run: into the earlier run that has room for it,
// else kept aside until the sheet ends.
void WorkbookBuilder::AddLate(ColumnCells& cells, uint32_t row, const CellValue& value) {
  const auto after =
      std::upper_bound(cells.closed.begin(), cells.closed.end(), row,
                       [](uint32_t r, const CellRun& run) { return r < run.firstRow; });
  if (after != cells.closed.begin()) {
    CellRun& run = *(after - 1);
    if (const uint32_t at = row - run.firstRow; at < run.capacity) {
      Store(run, at, value);
      run.size = std::max(run.size, at + 1);
      return;
    }
  }
  Hold(sizeof(LateCell));
  const CellKind kind = KindOf(value) == CellKind::Text ? TextKind(value) : KindOf(value);
  late_.push_back({row, cells.number, kind, slotBytes_ != 0 ? TextSlot(value) : CellSlot{}});
  if (kind != CellKind::Text) late_.back().slot.number = value.number;
}

// Each column with late cells is laid out again from all its cells in row
// order, a later cell taking the place of an earlier one.
void WorkbookBuilder::PlaceLateCells() {
  std::ranges::stable_sort(late_, [](const LateCell& a, const LateCell& b) {
    return a.column != b.column ? a.column < b.column : a.row < b.row;
  });
  std::vector<LateCell> held;
  for (size_t begin = 0; begin < late_.size();) {
    const uint16_t column = late_[begin].column;
    size_t end = begin;
    while (end < late_.size() && late_[end].column == column) ++end;
    ColumnCells& cells = columns_[placeOf_[column] - 1];
    held.clear();
    for (CellRun& run : cells.closed) {
      for (uint32_t at = 0; at < run.size; ++at) {
        if (run.kinds[at] != CellKind::Empty) {
          held.push_back({run.firstRow + at, column, run.kinds[at],
                          run.slots != nullptr ? run.slots[at] : CellSlot{}});
        }
      }
      ReleaseRun(run);
    }
    cells.closed.clear();
    size_t next = 0;
    const auto place = [&](const LateCell& cell) {
      CellRun& run = MakeRoom(cells, cell.row);
      const uint32_t at = cell.row - run.firstRow;
      run.kinds[at] = cell.kind;
      if (run.slots != nullptr) run.slots[at] = cell.slot;
      run.size = std::max(run.size, at + 1);
    };
    for (size_t i = begin; i < end; ++i) {
      if (i + 1 < end && late_[i + 1].row == late_[i].row) continue;  // a later one wins
      while (next < held.size() && held[next].row < late_[i].row) place(held[next++]);
      if (next < held.size() && held[next].row == late_[i].row) ++next;
      place(late_[i]);
    }
    while (next < held.size()) place(held[next++]);
    Close(cells);
    begin = end;
  }
  Release(late_.size() * sizeof(LateCell));
  late_.clear();
}

CellSlot WorkbookBuilder::TextSlot(const CellValue& value) {
  CellSlot slot{};
  if (KindOf(value) != CellKind::Text || value.text.empty()) return slot;
  slot.text = value.sharedString == CellValue::kNotShared
                  ? model_.strings.Intern(value.text)
                  : model_.strings.InternShared(value.sharedString, value.text);
  return slot;
}

void WorkbookBuilder::StoreText(CellRun& run, uint32_t at, const CellValue& value) {
  if (run.slots != nullptr) run.slots[at] = TextSlot(value);
  run.kinds[at] = TextKind(value);
}

void WorkbookBuilder::HoldValue(uint32_t row, uint16_t column, const CellValue& value) {
  if (sheet_ == nullptr || !sheet_->held) return;  // the cell fails where it is placed
  HeldValues& held = *sheet_->held;
  if (heldEnd_ == UINT32_MAX) {
    // The sheet's first cell: its row heads the sheet's table, and every
    // defined name on the sheet heads one of its own.
    const uint32_t rows = 1 + kTypeGuessRows;
    held.rows.emplace_back(row, row + rows);
    for (const DefinedName& name : model_.names) {
      if (name.rangeSheet == current_) held.rows.emplace_back(name.firstRow, name.firstRow + rows);
    }
    std::ranges::sort(held.rows);
    std::vector<std::pair<uint32_t, uint32_t>> merged;
    for (const auto& rowsHeld : held.rows) {
      if (!merged.empty() && rowsHeld.first <= merged.back().second) {
        merged.back().second = std::max(merged.back().second, rowsHeld.second);
      } else {
        merged.push_back(rowsHeld);
      }
    }
    held.rows = std::move(merged);
    heldEnd_ = held.rows.back().second;
  }
  if (!held.Holds(row, row + 1)) return;
  Hold(sizeof(HeldValues::Cell));
  CellSlot slot = TextSlot(value);
  if (KindOf(value) != CellKind::Text) slot.number = value.number;
  held.cells.push_back({row, column, slot});
}

// Cells came in row order, a late or repeated one after; the last given wins.
void WorkbookBuilder::SettleHeldValues() {
  std::vector<HeldValues::Cell>& cells = sheet_->held->cells;
  std::ranges::stable_sort(
      cells, {}, [](const HeldValues::Cell& cell) { return std::pair(cell.row, cell.column); });
  std::vector<HeldValues::Cell> kept;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i + 1 < cells.size() && cells[i + 1].row == cells[i].row &&
        cells[i + 1].column == cells[i].column) {
      continue;
    }
    kept.push_back(cells[i]);
  }
  cells = std::move(kept);
}

// The size grows to the last cell held; rows up to the old size held one already.
void WorkbookBuilder::Settle(CellRun& run) {
  for (uint32_t end = run.capacity; end > run.size; --end) {
    if (run.kinds[end - 1] != CellKind::Empty) {
      run.size = end;
      return;
    }
  }
}

void WorkbookBuilder::DiscardSheetCells() {
  if (sheet_ == nullptr) Fail("cells to forget outside any sheet");
  populator_.reset();
  for (ColumnCells& cells : columns_) {
    placeOf_[cells.number] = 0;
    ReleaseRun(cells.open);
    for (CellRun& run : cells.closed) ReleaseRun(run);
  }
  columns_.clear();
  Release(late_.size() * sizeof(LateCell) + reserved_);
  late_.clear();
  reserved_ = 0;
  sheet_->block = CellBlock();
  sheet_->dimension.reset();
  mostCells_ = UINT64_MAX;
  if (deciding_) {
    Release(sheet_->held->cells.size() * sizeof(HeldValues::Cell));
    sheet_->held.emplace();
    heldEnd_ = UINT32_MAX;
  }
}

void WorkbookBuilder::EndSheetCells() {
  populator_.reset();
  if (sheet_ != nullptr) {
    for (ColumnCells& cells : columns_) Close(cells);
    if (!late_.empty()) PlaceLateCells();
    std::ranges::sort(columns_, {}, &ColumnCells::number);
    for (ColumnCells& cells : columns_) {
      placeOf_[cells.number] = 0;
      if (!cells.closed.empty()) sheet_->columns.push_back({cells.number, std::move(cells.closed)});
    }
    columns_.clear();
    sheet_->cells = ExtentOf(sheet_->columns);
    if (sheet_->held) SettleHeldValues();
  }
  reserved_ = 0;
  heldEnd_ = 0;
  current_ = -1;
  sheet_ = nullptr;
}

}  // namespace zelvik::ado::excel
