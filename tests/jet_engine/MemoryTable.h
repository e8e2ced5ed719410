#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ado/jet_engine/JetTable.h"

namespace zelvik::test {

// A table held in memory, for tests of the query engine. A value is null,
// an integer, a real or a text; binary columns hand texts out as bytes. A
// table made to honour filters skips every row a filter lets it skip.
class MemoryTable : public jet::Table {
 public:
  using Value = std::variant<std::monostate, int64_t, double, std::string>;

  MemoryTable(std::string name, std::vector<ado::ColumnInfo> columns,
              std::vector<std::vector<Value>> rows = {}, bool honoursFilters = false)
      : name_(std::move(name)),
        columns_(std::move(columns)),
        rows_(std::move(rows)),
        honoursFilters_(honoursFilters) {}

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  std::unique_ptr<jet::TableCursor> Scan(const std::vector<int>& columns) const override {
    lastScan_ = columns;
    return std::make_unique<Cursor>(*this, jet::ScanFilter{});
  }
  std::unique_ptr<jet::TableCursor> ScanFiltered(const std::vector<int>& columns,
                                                 const jet::ScanFilter& filter) const override {
    lastScan_ = columns;
    filters_.push_back(filter);
    return std::make_unique<Cursor>(*this, honoursFilters_ ? filter : jet::ScanFilter{});
  }
  const std::vector<std::vector<Value>>& Rows() const { return rows_; }
  std::vector<std::vector<Value>>& Rows() { return rows_; }
  // The column list of the latest scan.
  const std::vector<int>& LastScan() const { return lastScan_; }
  // The filters of the filtered scans so far.
  const std::vector<jet::ScanFilter>& Filters() const { return filters_; }

 private:
  class Cursor : public jet::TableCursor {
   public:
    Cursor(const MemoryTable& table, jet::ScanFilter filter)
        : table_(table), filter_(std::move(filter)) {}
    bool Next() override {
      while (++row_ < table_.rows_.size()) {
        if (!Skippable(table_.rows_[row_])) return true;
      }
      return false;
    }
    int64_t RowNumber() const override { return static_cast<int64_t>(row_); }
    jet::Cell Value(int column) override {
      const auto& value = table_.rows_[row_][column];
      if (const auto* i = std::get_if<int64_t>(&value)) return jet::Cell::Integer(*i);
      if (const auto* d = std::get_if<double>(&value)) return jet::Cell::Real(*d);
      if (const auto* s = std::get_if<std::string>(&value)) {
        const int32_t type = table_.columns_[column].type;
        return type == ado::adLongVarBinary || type == ado::adVarBinary ? jet::Cell::Blob(*s)
                                                                        : jet::Cell::Text(*s);
      }
      return jet::Cell::Null();
    }

   private:
    static char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
    static bool Differs(const std::string& text, const std::string& wanted) {
      if (text.size() != wanted.size()) return true;
      for (size_t i = 0; i < text.size() && text[i] != 0 && wanted[i] != 0; ++i) {
        if (Folded(text[i]) != Folded(wanted[i])) return true;
      }
      return false;
    }
    bool Skippable(const std::vector<MemoryTable::Value>& row) const {
      for (const jet::ScanFilter::Condition& condition : filter_.conditions) {
        const MemoryTable::Value& value = row[condition.column];
        const bool null = std::holds_alternative<std::monostate>(value);
        const auto* text = std::get_if<std::string>(&value);
        switch (condition.test) {
          case jet::ScanFilter::Test::IsNull:
            if (!null) return true;
            break;
          case jet::ScanFilter::Test::IsNotNull:
            if (null) return true;
            break;
          case jet::ScanFilter::Test::EqualsText:
            if (null || (text != nullptr && Differs(*text, condition.text))) return true;
            break;
        }
      }
      return false;
    }

    const MemoryTable& table_;
    jet::ScanFilter filter_;
    size_t row_ = static_cast<size_t>(-1);
  };

  std::string name_;
  std::vector<ado::ColumnInfo> columns_;
  std::vector<std::vector<Value>> rows_;
  bool honoursFilters_;
  mutable std::vector<int> lastScan_;
  mutable std::vector<jet::ScanFilter> filters_;
};

inline ado::ColumnInfo TextColumn(std::string name, int32_t size = 255) {
  return {std::move(name), ado::adVarWChar, size, ado::NotApplicable, ado::NotApplicable};
}
inline ado::ColumnInfo IntegerColumn(std::string name) {
  return {std::move(name), ado::adInteger, 4, 10, ado::NotApplicable};
}
inline ado::ColumnInfo DoubleColumn(std::string name) {
  return {std::move(name), ado::adDouble, 8, 15, ado::NotApplicable};
}

}  // namespace zelvik::test
