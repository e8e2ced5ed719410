#include "platform/ado/providers/jet_excel/SheetTable.h"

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

// Whether a cell of `kind` has a value in a column of `type`.
bool HoldsValue(CellKind kind, ColumnType type) {
  switch (type) {
    case ColumnType::Number:
    case ColumnType::Currency:
    case ColumnType::Date:
      // Dates and currency are numbers shown differently: each reads as the other.
      return kind == CellKind::Number || kind == CellKind::Currency || kind == CellKind::Date;
    case ColumnType::Boolean:
      return kind == CellKind::Boolean;
    case ColumnType::Text:
    case ColumnType::Memo:
      return kind == CellKind::Text;
  }
  return false;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` may equal `wanted` as SQLite compares without regard to
// case: it stops at a NUL byte, so what follows one is not looked at.
bool MayEqualFolded(std::string_view text, std::string_view wanted) {
  if (text.size() != wanted.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0' || wanted[i] == '\0') return true;
    if (FoldAscii(text[i]) != FoldAscii(wanted[i])) return false;
  }
  return true;
}

}  // namespace

class SheetTable::Cursor : public jet::TableCursor {
 public:
  Cursor(const SheetTable& table, const jet::ScanFilter& filter)
      : table_(table), sheet_(table.model_->sheets[table.range_.sheet]) {
    row_ = table.range_.firstDataRow - 1;
    for (const jet::ScanFilter::Condition& condition : filter.conditions) {
      if (condition.column < 0 || condition.column >= table.range_.columnCount) continue;
      const ColumnType type = table.types_[condition.column];
      const bool text = type == ColumnType::Text || type == ColumnType::Memo;
      // A number in a column SQLite declares as text could still equal a text.
      if (condition.test == jet::ScanFilter::Test::EqualsText && !text) continue;
      const uint16_t sheetColumn =
          static_cast<uint16_t>(table.range_.firstColumn + condition.column);
      conditions_.push_back({sheetColumn, type, condition.test, condition.text});
    }
  }

  bool Next() override {
    while (++row_ < table_.range_.endRow) {
      if (Keeps(row_)) return true;
    }
    return false;
  }

  int64_t RowNumber() const override { return row_ - table_.range_.firstDataRow; }

  jet::Cell Value(int column) override {
    const uint16_t sheetColumn = static_cast<uint16_t>(table_.range_.firstColumn + column);
    const CellKind kind = sheet_.Kind(row_, sheetColumn);
    const ColumnType type = table_.types_[column];
    if (!HoldsValue(kind, type)) return jet::Cell::Null();
    const CellSlot slot = sheet_.Slot(row_, sheetColumn);
    switch (type) {
      case ColumnType::Boolean:
        return jet::Cell::Integer(slot.number != 0 ? 1 : 0);
      case ColumnType::Text:
      case ColumnType::Memo:
        return jet::Cell::Text(table_.model_->strings.View(static_cast<uint32_t>(slot.text)));
      default:
        return jet::Cell::Real(slot.number);
    }
  }

 private:
  struct Condition {
    uint16_t column;
    ColumnType type;
    jet::ScanFilter::Test test;
    std::string text;
  };

  bool Keeps(uint32_t row) const {
    for (const Condition& condition : conditions_) {
      const bool holds = HoldsValue(sheet_.Kind(row, condition.column), condition.type);
      switch (condition.test) {
        case jet::ScanFilter::Test::IsNull:
          if (holds) return false;
          break;
        case jet::ScanFilter::Test::IsNotNull:
          if (!holds) return false;
          break;
        case jet::ScanFilter::Test::EqualsText:
          if (!holds) return false;
          if (!MayEqualFolded(table_.model_->strings.View(
                                  static_cast<uint32_t>(sheet_.Slot(row, condition.column).text)),
                              condition.text)) {
            return false;
          }
          break;
      }
    }
    return true;
  }

  const SheetTable& table_;
  const SheetData& sheet_;
  uint32_t row_;
  std::vector<Condition> conditions_;
};

SheetTable::SheetTable(std::shared_ptr<const WorkbookModel> model, std::string name,
                       TableRange range)
    : model_(std::move(model)), name_(std::move(name)), range_(range) {
  std::vector<std::string> names = ColumnNames(*model_, range_);
  for (uint16_t i = 0; i < range_.columnCount; ++i) {
    types_.push_back(GuessColumnType(*model_, range_, i));
    columns_.push_back(Describe(std::move(names[i]), types_.back()));
  }
}

std::unique_ptr<jet::TableCursor> SheetTable::Scan(const std::vector<int>&) const {
  return std::make_unique<Cursor>(*this, jet::ScanFilter{});
}

std::unique_ptr<jet::TableCursor> SheetTable::ScanFiltered(const std::vector<int>&,
                                                           const jet::ScanFilter& filter) const {
  return std::make_unique<Cursor>(*this, filter);
}

}  // namespace zelvik::ado::excel
