#include "platform/jet/JetCriteriaCheck.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "platform/jet/SqliteStatement.h"

namespace zelvik::jet {
namespace {

struct Instruction {
  std::string opcode;
  int p1, p2, p3;
  std::string p4;
};

bool IsComparison(const std::string& opcode) {
  return opcode == "Eq" || opcode == "Ne" || opcode == "Lt" || opcode == "Le" || opcode == "Gt" ||
         opcode == "Ge";
}

const JetVirtualTable* VirtualTableNamed(const std::string& p4, const JetModuleContext& context) {
  static constexpr std::string_view kPrefix = "vtab:";
  if (!p4.starts_with(kPrefix)) return nullptr;
  uintptr_t address = 0;
  const char* first = p4.c_str() + kPrefix.size();
  if (std::string_view(first).starts_with("0x")) first += 2;
  std::from_chars(first, p4.c_str() + p4.size(), address, 16);
  for (const JetVirtualTable* table : context.live) {
    if (reinterpret_cast<uintptr_t>(&table->base) == address) return table;
  }
  return nullptr;
}

}  // namespace

void CheckCriteriaTypes(sqlite3* db, const std::string& sql, const std::vector<Variant>& parameters,
                        const JetModuleContext& context, const std::string& source) {
  // With no quote in the text and no text parameter, no operand can be a text.
  const bool textParameter = std::ranges::any_of(
      parameters, [](const Variant& parameter) { return parameter.Kind() == VariantKind::Text; });
  if (!textParameter && sql.find('\'') == std::string::npos) return;

  SqliteStatement explain(db, "EXPLAIN " + sql, source);
  std::vector<Instruction> program;
  while (explain.Step()) {
    sqlite3_stmt* row = explain.Get();
    const auto* p4 = reinterpret_cast<const char*>(sqlite3_column_text(row, 5));
    program.push_back({reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                       sqlite3_column_int(row, 2), sqlite3_column_int(row, 3),
                       sqlite3_column_int(row, 4), p4 == nullptr ? "" : p4});
  }

  // Constants are loaded once, often at the end of the program, so they are
  // gathered before the comparisons are looked at.
  std::map<int, bool> textConstant;  // register -> holds a text value
  std::map<int, const JetVirtualTable*> cursorTable;
  for (const Instruction& op : program) {
    if (op.opcode == "String8" || op.opcode == "String") {
      textConstant[op.p2] = true;
    } else if (op.opcode == "Variable") {
      const size_t index = static_cast<size_t>(op.p1) - 1;
      textConstant[op.p2] =
          index < parameters.size() && parameters[index].Kind() == VariantKind::Text;
    } else if (op.opcode == "VOpen") {
      cursorTable[op.p1] = VirtualTableNamed(op.p4, context);
    }
  }

  struct ColumnRead {
    const JetVirtualTable* table;
    int column;
  };
  std::map<int, ColumnRead> columnIn;  // register -> the column last read into it
  for (const Instruction& op : program) {
    if (op.opcode == "VColumn") {
      auto found = cursorTable.find(op.p1);
      if (found != cursorTable.end() && found->second != nullptr) {
        columnIn[op.p3] = {found->second, op.p2};
      }
      continue;
    }
    if (!IsComparison(op.opcode)) continue;
    for (auto [columnRegister, valueRegister] :
         {std::pair{op.p1, op.p3}, std::pair{op.p3, op.p1}}) {
      auto read = columnIn.find(columnRegister);
      auto value = textConstant.find(valueRegister);
      if (read == columnIn.end() || value == textConstant.end() || !value->second) continue;
      const auto& columns = read->second.table->table->Columns();
      if (read->second.column < 0 || read->second.column >= static_cast<int>(columns.size())) {
        continue;
      }
      const ado::ColumnInfo& column = columns[read->second.column];
      if (IsTextType(column.type)) continue;
      throw Error(errc::CantConvertValue,
                  source + ": data type mismatch in criteria expression: the column '" +
                      column.name + "' of '" + read->second.table->table->Name() +
                      "' does not hold text and cannot be compared with a text value",
                  source);
    }
  }
}

}  // namespace zelvik::jet
