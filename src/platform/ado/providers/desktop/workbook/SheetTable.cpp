#include "platform/ado/providers/desktop/workbook/SheetTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "platform/text/LetterCase.h"
#include "zelvik/Error.h"

namespace zelvik::ado::excel {
namespace {

ado::ColumnInfo Describe(std::string name, ColumnType type) {
  switch (type) {
    case ColumnType::Number:
      return {std::move(name), ado::adDouble, 8, 15, ado::NotApplicable};
    case ColumnType::Currency:
      return {std::move(name), ado::adCurrency, 8, 19, ado::NotApplicable};
    case ColumnType::Date:
      return {std::move(name), ado::adDate, 8, ado::NotApplicable, ado::NotApplicable};
    case ColumnType::Boolean:
      return {std::move(name), ado::adBoolean, 2, ado::NotApplicable, ado::NotApplicable};
    case ColumnType::Text:
      return {std::move(name), ado::adVarWChar, 255, ado::NotApplicable, ado::NotApplicable};
    case ColumnType::Memo:
      return {std::move(name), ado::adLongVarWChar, 536870910, ado::NotApplicable,
              ado::NotApplicable};
  }
  return {std::move(name)};
}

// The kinds of cell that have a value in a column of `type`: dates and
// currency are numbers shown differently, so each reads as the other.
std::pair<CellKind, CellKind> HeldKinds(ColumnType type) {
  static_assert(CellKind::Number < CellKind::Currency && CellKind::Currency < CellKind::Date);
  switch (type) {
    case ColumnType::Number:
    case ColumnType::Currency:
    case ColumnType::Date:
      return {CellKind::Number, CellKind::Date};
    case ColumnType::Boolean:
      return {CellKind::Boolean, CellKind::Boolean};
    case ColumnType::Text:
    case ColumnType::Memo:
      return {CellKind::Text, CellKind::EmptyText};
  }
  return {CellKind::Error, CellKind::Empty};  // none
}

bool HoldsValue(CellKind kind, ColumnType type) {
  const auto [first, last] = HeldKinds(type);
  return kind >= first && kind <= last;
}

// Whether `text` may equal `wanted` as SQLite compares without regard to
// case: it stops at a NUL byte, so what follows one is not looked at.
bool MayEqualFolded(std::string_view text, std::string_view wanted) {
  if (text.size() != wanted.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0' || wanted[i] == '\0') return true;
    if (text::LowerByte(text[i]) != text::LowerByte(wanted[i])) return false;
  }
  return true;
}

}  // namespace

class SheetTable::Cursor : public jet::TableCursor {
 public:
  Cursor(const SheetTable& table, const jet::ScanFilter& filter)
      : table_(table), model_(table.model_), sheet_(&model_->sheets[table.range_.sheet]) {
    row_ = table.range_.firstDataRow - 1;
    walks_.reserve(table.cells_.size());
    for (const SheetColumn* cells : table.cells_) walks_.emplace_back(cells);
    // Texts are compared with the values, which a model of kinds holds for
    // a few rows only.
    if (std::ranges::any_of(filter.conditions, [](const jet::ScanFilter::Condition& condition) {
          return condition.test == jet::ScanFilter::Test::EqualsText && !condition.text.empty();
        })) {
      UseEveryValue();
    }
    for (const jet::ScanFilter::Condition& condition : filter.conditions) {
      if (condition.column < 0 || condition.column >= table.range_.columnCount) continue;
      const ColumnType type = table.types_[condition.column];
      const bool text = type == ColumnType::Text || type == ColumnType::Memo;
      // A number in a column SQLite declares as text could still equal a text.
      if (condition.test == jet::ScanFilter::Test::EqualsText && !text) continue;
      const bool emptyText =
          condition.test == jet::ScanFilter::Test::EqualsText && condition.text.empty();
      Condition kept{condition.column,
                     ColumnWalk(walks_[condition.column]),
                     {},
                     {},
                     true,
                     condition.test == jet::ScanFilter::Test::EqualsText && !emptyText,
                     condition.text,
                     {}};
      for (size_t kind = 0; kind < kCellKinds; ++kind) {
        const bool holds = HoldsValue(static_cast<CellKind>(kind), type);
        kept.passes[kind] = condition.test == jet::ScanFilter::Test::IsNull ? !holds : holds;
      }
      // An empty text, and only that, equals an empty text: its kind says so.
      if (condition.test == jet::ScanFilter::Test::EqualsText) {
        const auto emptyKind = static_cast<size_t>(CellKind::EmptyText);
        if (emptyText) kept.passes.fill(false);
        kept.passes[emptyKind] = emptyText;
      }
      ChooseTestedKinds(kept);
      if (kept.comparesText) {
        const StringPool& strings = model_->strings;
        // Only a text of the same length may equal; with none, no row is looked at.
        unmatchable_ = unmatchable_ || !strings.HoldsLength(condition.text.size());
        // Texts recur: each distinct one is judged once, when there are
        // fewer of them than rows to look at.
        const uint32_t rows = table.range_.endRow - std::min(table.range_.endRow, row_ + 1);
        if (strings.Size() <= rows) kept.verdicts.assign(strings.Size(), Verdict::Unknown);
      }
      conditions_.push_back(std::move(kept));
    }
  }

  bool Next() override {
    const uint32_t end = table_.range_.endRow;
    if (unmatchable_) {
      row_ = end;
      return false;
    }
    if (conditions_.empty()) return ++row_ < end;
    // The first condition's kinds pick the rows the others then look at.
    for (row_ = Candidate(conditions_.front(), row_ + 1, end); row_ < end;
         row_ = Candidate(conditions_.front(), row_ + 1, end)) {
      if (Keeps(row_)) return true;
    }
    return false;
  }

  int64_t RowNumber() const override { return row_ - table_.range_.firstDataRow; }

  jet::Cell Value(int column) override {
    const CellKind kind = walks_[column].Kind(row_);
    const ColumnType type = table_.types_[column];
    if (!HoldsValue(kind, type)) return jet::Cell::Null();
    // A view with no bytes behind it would reach SQLite as NULL.
    if (kind == CellKind::EmptyText) return jet::Cell::Text(std::string_view(""));
    if (!sheet_->HoldsValues(row_, row_ + 1)) UseEveryValue();
    const CellSlot slot =
        sheet_->held
            ? sheet_->held->Slot(row_, static_cast<uint16_t>(table_.range_.firstColumn + column))
            : walks_[column].Slot(row_);
    switch (type) {
      case ColumnType::Boolean:
        return jet::Cell::Integer(slot.number != 0 ? 1 : 0);
      case ColumnType::Text:
      case ColumnType::Memo:
        return jet::Cell::Text(model_->strings.View(static_cast<uint32_t>(slot.text)));
      default:
        return jet::Cell::Real(slot.number);
    }
  }

 private:
  enum class Verdict : uint8_t { Unknown, MayEqual, Differs };

  struct Condition {
    int column;
    ColumnWalk walk;
    std::array<bool, kCellKinds> passes;  // by kind: whether a row may be kept
    // The fewer of the passing and the failing kinds, for looking at many
    // rows at once: a row passes when its kind is among them (or is not).
    std::vector<uint8_t> testedKinds;
    bool testedPass;
    bool comparesText;  // with the cells' values, beyond their kinds
    std::string text;
    std::vector<Verdict> verdicts;  // by text in the pool, when kept
  };

  static void ChooseTestedKinds(Condition& condition) {
    const auto passing = static_cast<size_t>(std::ranges::count(condition.passes, true));
    condition.testedPass = passing * 2 <= kCellKinds;
    for (size_t kind = 0; kind < kCellKinds; ++kind) {
      if (condition.passes[kind] == condition.testedPass) {
        condition.testedKinds.push_back(static_cast<uint8_t>(kind));
      }
    }
  }

  // The first row from `row` on (`end` when none) whose cell's kind lets
  // `condition` keep it. Rows between the column's runs are empty.
  static uint32_t Candidate(Condition& condition, uint32_t row, uint32_t end) {
    const bool emptyPasses = condition.passes[static_cast<size_t>(CellKind::Empty)];
    for (const CellRun* run = condition.walk.RunFor(row); row < end;
         run = condition.walk.NextRun()) {
      if (run == nullptr) return emptyPasses ? row : end;
      if (row < run->firstRow) {
        if (emptyPasses) return row;
        row = run->firstRow;
        if (row >= end) break;
      }
      const uint32_t stop = std::min(end, run->EndRow()) - run->firstRow;
      const uint32_t at = FirstPassing(condition, run->kinds, row - run->firstRow, stop);
      if (at < stop) return run->firstRow + at;
      row = run->firstRow + stop;
    }
    return end;
  }

  // Most rows fail a null test, so kinds are looked at 16 at a time.
  static uint32_t FirstPassing(const Condition& condition, const CellKind* run, uint32_t row,
                               uint32_t stored) {
    using Block = uint8_t __attribute__((vector_size(16)));
    const auto* kinds = reinterpret_cast<const uint8_t*>(run);
    std::array<Block, kCellKinds> tested{};
    const size_t count = condition.testedKinds.size();
    for (size_t i = 0; i < count; ++i) tested[i] = Block{} + condition.testedKinds[i];
    for (; row + sizeof(Block) <= stored; row += sizeof(Block)) {
      Block block;
      std::memcpy(&block, kinds + row, sizeof block);
      Block hits{};
      for (size_t i = 0; i < count; ++i) hits |= block == tested[i];
      if (!condition.testedPass) hits = ~hits;
      std::array<uint64_t, 2> words;
      std::memcpy(words.data(), &hits, sizeof hits);
      if ((words[0] | words[1]) != 0) break;
    }
    for (; row < stored; ++row) {
      if (condition.passes[kinds[row]]) return row;
    }
    return row;
  }

  bool Keeps(uint32_t row) {
    for (Condition& condition : conditions_) {
      const CellKind kind = condition.walk.Kind(row);
      if (!condition.passes[static_cast<size_t>(kind)]) return false;
      if (condition.comparesText &&
          !MayEqual(condition, static_cast<uint32_t>(condition.walk.Slot(row).text))) {
        return false;
      }
    }
    return true;
  }

  // The same cells with every value, read again from the file: the rows
  // and kinds are those of the model of kinds, so a walk goes on where it was.
  void UseEveryValue() {
    if (!sheet_->held) return;
    if (!model_->everyValue) {
      throw Error(errc::DataAccess, "the workbook's model holds too few values for the statement",
                  "Workbook");
    }
    model_ = model_->everyValue->Model();
    sheet_ = &model_->sheets[table_.range_.sheet];
    const auto cellsOf = [this](int column) {
      return ColumnWalk(sheet_->Column(static_cast<uint16_t>(table_.range_.firstColumn + column)));
    };
    for (size_t column = 0; column < walks_.size(); ++column) {
      walks_[column] = cellsOf(static_cast<int>(column));
    }
    for (Condition& condition : conditions_) condition.walk = cellsOf(condition.column);
  }

  bool MayEqual(Condition& condition, uint32_t text) const {
    if (condition.verdicts.empty()) {
      return MayEqualFolded(model_->strings.View(text), condition.text);
    }
    Verdict& verdict = condition.verdicts[text];
    if (verdict == Verdict::Unknown) {
      verdict = MayEqualFolded(model_->strings.View(text), condition.text) ? Verdict::MayEqual
                                                                           : Verdict::Differs;
    }
    return verdict == Verdict::MayEqual;
  }

  const SheetTable& table_;
  std::shared_ptr<const WorkbookModel> model_;  // the table's, or the one with every value
  const SheetData* sheet_;
  uint32_t row_;
  std::vector<ColumnWalk> walks_;  // by table column, for the values asked for
  std::vector<Condition> conditions_;
  bool unmatchable_ = false;  // a condition that no row can meet
};

SheetTable::SheetTable(std::shared_ptr<const WorkbookModel> model, std::string name,
                       TableRange range)
    : model_(std::move(model)), name_(std::move(name)), range_(range) {
  // A model of kinds holds the values of the rows that name and type a
  // table's columns, unless the file gave its cells out of order.
  const uint32_t first = range_.headerRow.value_or(range_.firstDataRow);
  if (!model_->sheets[range_.sheet].HoldsValues(
          first, std::min(range_.endRow, range_.firstDataRow + kTypeGuessRows)) &&
      model_->everyValue) {
    model_ = model_->everyValue->Model();
  }
  std::vector<std::string> names = ColumnNames(*model_, range_);
  const SheetData& sheet = model_->sheets[range_.sheet];
  for (uint16_t i = 0; i < range_.columnCount; ++i) {
    cells_.push_back(sheet.Column(static_cast<uint16_t>(range_.firstColumn + i)));
    types_.push_back(GuessColumnType(*model_, range_, i));
    columns_.push_back(Describe(std::move(names[i]), types_.back()));
  }
}

// What Cursor::Value reads as NULL, and as an empty text, counted as the
// engine would count it, from the kinds of the column's cells alone: the
// engine's count shortcut (JetDatabase.cpp) answers the checks' null counts
// with it, without a scan of the sheet.
int64_t SheetTable::KnownNullCount(int column, bool orEmptyText) const {
  if (column < 0 || column >= range_.columnCount) return -1;
  const uint32_t first = range_.firstDataRow;
  const uint32_t end = range_.endRow;
  const SheetColumn* cells = cells_[column];
  if (cells == nullptr) return int64_t{end} - first;
  const ColumnType type = types_[column];
  const bool emptyTexts = orEmptyText && (type == ColumnType::Text || type == ColumnType::Memo);
  const std::pair<CellKind, CellKind> held = HeldKinds(type);
  int64_t values = 0;
  for (size_t at = cells->RunFrom(first); at < cells->runs.size(); ++at) {
    const CellRun& run = cells->runs[at];
    if (run.firstRow >= end) break;
    const uint32_t from = std::max(first, run.firstRow) - run.firstRow;
    const uint32_t to = std::min(end, run.EndRow()) - run.firstRow;
    const std::span<const CellKind> kinds = run.Kinds().subspan(from, to - from);
    values += static_cast<int64_t>(CountKindsIn(kinds, held.first, held.second));
    if (emptyTexts) {
      values -= static_cast<int64_t>(CountKindsIn(kinds, CellKind::EmptyText, CellKind::EmptyText));
    }
  }
  return int64_t{end} - first - values;
}

std::unique_ptr<jet::TableCursor> SheetTable::Scan(const std::vector<int>&) const {
  return std::make_unique<Cursor>(*this, jet::ScanFilter{});
}

std::unique_ptr<jet::TableCursor> SheetTable::ScanFiltered(const std::vector<int>&,
                                                           const jet::ScanFilter& filter) const {
  return std::make_unique<Cursor>(*this, filter);
}

}  // namespace zelvik::ado::excel
