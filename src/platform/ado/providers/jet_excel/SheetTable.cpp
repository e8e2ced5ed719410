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

}  // namespace

class SheetTable::Cursor : public jet::TableCursor {
 public:
  explicit Cursor(const SheetTable& table)
      : table_(table), sheet_(table.model_->sheets[table.range_.sheet]) {
    row_ = table.range_.firstDataRow - 1;
  }

  bool Next() override { return ++row_ < table_.range_.endRow; }

  jet::Cell Value(int column) override {
    const uint16_t sheetColumn = static_cast<uint16_t>(table_.range_.firstColumn + column);
    const CellKind kind = sheet_.Kind(row_, sheetColumn);
    switch (table_.types_[column]) {
      case ColumnType::Number:
      case ColumnType::Currency:
      case ColumnType::Date:
        // Dates and currency are numbers shown differently: each reads as the other.
        if (kind == CellKind::Number || kind == CellKind::Currency || kind == CellKind::Date) {
          return jet::Cell::Real(sheet_.Slot(row_, sheetColumn).number);
        }
        break;
      case ColumnType::Boolean:
        if (kind == CellKind::Boolean) {
          return jet::Cell::Integer(sheet_.Slot(row_, sheetColumn).number != 0 ? 1 : 0);
        }
        break;
      case ColumnType::Text:
      case ColumnType::Memo:
        if (kind == CellKind::Text) {
          return jet::Cell::Text(table_.model_->strings.View(
              static_cast<uint32_t>(sheet_.Slot(row_, sheetColumn).text)));
        }
        break;
    }
    return jet::Cell::Null();
  }

 private:
  const SheetTable& table_;
  const SheetData& sheet_;
  uint32_t row_;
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
  return std::make_unique<Cursor>(*this);
}

}  // namespace zelvik::ado::excel
