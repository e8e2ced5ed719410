#include "platform/ado/jet_engine/JetCriteriaCheck.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/ado/sqlite/DeclaredType.h"
#include "platform/ado/sqlite/SqliteStatement.h"

namespace zelvik::jet {
namespace {

bool IsComparison(const std::string& opcode) {
  return opcode == "Eq" || opcode == "Ne" || opcode == "Lt" || opcode == "Le" || opcode == "Gt" ||
         opcode == "Ge";
}

std::string Text(sqlite3_stmt* row, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
  return text == nullptr ? "" : text;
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

void CheckTextComparisons(sqlite3* db, const std::string& sql,
                          const std::vector<Variant>& parameters, const std::string& source,
                          std::string_view openOpcode, std::string_view readOpcode,
                          const ColumnOfCursor& describe) {
  // With no quote in the text and no text parameter, no operand can be a text.
  const bool textParameter = std::ranges::any_of(
      parameters, [](const Variant& parameter) { return parameter.Kind() == VariantKind::Text; });
  if (!textParameter && sql.find('\'') == std::string::npos) return;

  ado::sqlite::SqliteStatement explain(db, "EXPLAIN " + sql, source);
  std::vector<ProgramStep> program;
  while (explain.Step()) {
    sqlite3_stmt* row = explain.Get();
    program.push_back({Text(row, 1), sqlite3_column_int(row, 2), sqlite3_column_int(row, 3),
                       sqlite3_column_int(row, 4), Text(row, 5)});
  }

  // Constants are loaded once, often at the end of the program, so they are
  // gathered before the comparisons are looked at.
  std::map<int, bool> textValue;               // register -> holds a text value
  std::map<int, const ProgramStep*> openedBy;  // cursor -> the step that opened it
  for (const ProgramStep& step : program) {
    if (step.opcode == "String8" || step.opcode == "String") {
      textValue[step.p2] = true;
    } else if (step.opcode == "Variable") {
      const size_t index = static_cast<size_t>(step.p1) - 1;
      textValue[step.p2] =
          index < parameters.size() && parameters[index].Kind() == VariantKind::Text;
    } else if (step.opcode == openOpcode) {
      openedBy[step.p1] = &step;
    }
  }

  struct ColumnRead {
    const ProgramStep* open;
    int column;
  };
  std::map<int, ColumnRead> columnIn;  // register -> the column last read into it
  for (const ProgramStep& step : program) {
    if (step.opcode == readOpcode) {
      auto open = openedBy.find(step.p1);
      if (open != openedBy.end()) columnIn[step.p3] = {open->second, step.p2};
      continue;
    }
    if (!IsComparison(step.opcode)) continue;
    for (auto [columnRegister, valueRegister] :
         {std::pair{step.p1, step.p3}, std::pair{step.p3, step.p1}}) {
      auto read = columnIn.find(columnRegister);
      auto value = textValue.find(valueRegister);
      if (read == columnIn.end() || value == textValue.end() || !value->second) continue;
      const std::optional<ReadColumn> column = describe(*read->second.open, read->second.column);
      if (!column || ado::sqlite::IsTextType(column->column.type)) continue;
      throw Error(errc::CantConvertValue,
                  source + ": data type mismatch in criteria expression: the column '" +
                      column->column.name + "' of '" + column->table +
                      "' does not hold text and cannot be compared with a text value",
                  source);
    }
  }
}

void CheckCriteriaTypes(sqlite3* db, const std::string& sql, const std::vector<Variant>& parameters,
                        const JetModuleContext& context, const std::string& source) {
  const ColumnOfCursor describe = [&](const ProgramStep& open,
                                      int column) -> std::optional<ReadColumn> {
    const JetVirtualTable* table = VirtualTableNamed(open.p4, context);
    if (table == nullptr) return std::nullopt;
    const auto& columns = table->table->Columns();
    if (column < 0 || column >= static_cast<int>(columns.size())) return std::nullopt;
    return ReadColumn{table->table->Name(), columns[column]};
  };
  CheckTextComparisons(db, sql, parameters, source, "VOpen", "VColumn", describe);
}

}  // namespace zelvik::jet
