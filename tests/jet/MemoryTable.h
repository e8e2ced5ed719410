#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/jet/JetTable.h"

namespace zelvik::test {

// A table held in memory, for tests of the query engine. A value is null,
// an integer, a real or a text; `blob` marks texts handed out as bytes.
class MemoryTable : public jet::Table {
 public:
  using Value = std::variant<std::monostate, int64_t, double, std::string>;

  MemoryTable(std::string name, std::vector<ado::ColumnInfo> columns,
              std::vector<std::vector<Value>> rows = {})
      : name_(std::move(name)), columns_(std::move(columns)), rows_(std::move(rows)) {}

  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  std::unique_ptr<jet::TableCursor> Scan(const std::vector<int>& columns) const override {
    lastScan_ = columns;
    return std::make_unique<Cursor>(*this);
  }
  const std::vector<std::vector<Value>>& Rows() const { return rows_; }
  std::vector<std::vector<Value>>& Rows() { return rows_; }
  // The column list of the latest scan.
  const std::vector<int>& LastScan() const { return lastScan_; }

 private:
  class Cursor : public jet::TableCursor {
   public:
    explicit Cursor(const MemoryTable& table) : table_(table) {}
    bool Next() override { return ++row_ < table_.rows_.size(); }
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
    const MemoryTable& table_;
    size_t row_ = static_cast<size_t>(-1);
  };

  std::string name_;
  std::vector<ado::ColumnInfo> columns_;
  std::vector<std::vector<Value>> rows_;
  mutable std::vector<int> lastScan_;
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
