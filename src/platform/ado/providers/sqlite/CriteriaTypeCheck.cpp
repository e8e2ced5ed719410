#include "platform/ado/providers/sqlite/CriteriaTypeCheck.h"

#include <map>
#include <optional>
#include <string_view>

#include "platform/ado/providers/sqlite/DeclaredType.h"
#include "platform/jet/JetModule.h"
#include "platform/jet/SqliteStatement.h"

namespace zelvik::ado::sqlite {
namespace {

bool IsComparison(std::string_view opcode) {
  return opcode == "Eq" || opcode == "Ne" || opcode == "Lt" || opcode == "Le" || opcode == "Gt" ||
         opcode == "Ge";
}

std::string Text(sqlite3_stmt* row, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
  return text == nullptr ? "" : text;
}

// The table of the main database stored at `rootPage`, empty for an index.
std::string TableAtRootPage(sqlite3* db, int rootPage, const std::string& source) {
  jet::SqliteStatement find(
      db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND rootpage = ?", source);
  find.Bind({Variant(static_cast<int64_t>(rootPage))});
  return find.Step() ? Text(find.Get(), 0) : "";
}

// The column a table record holds at `storageIndex` (generated columns that
// are not stored hold no place), or null when there is none.
std::optional<ColumnInfo> StoredColumn(sqlite3* db, const std::string& table, int storageIndex,
                                       const std::string& source) {
  jet::SqliteStatement columns(db, "SELECT name, type, hidden FROM pragma_table_xinfo(?, 'main')",
                               source);
  columns.Bind({Variant(table)});
  for (int stored = 0; columns.Step();) {
    if (sqlite3_column_int(columns.Get(), 2) == 2) continue;
    if (stored++ == storageIndex) {
      const std::string type = Text(columns.Get(), 1);
      return ColumnInfoFromDeclaredType(Text(columns.Get(), 0),
                                        type.empty() ? nullptr : type.c_str());
    }
  }
  return std::nullopt;
}

}  // namespace

void CheckCriteriaTypes(sqlite3* db, const std::string& sql, const std::vector<Variant>& parameters,
                        const std::string& source) {
  struct Instruction {
    std::string opcode;
    int p1, p2, p3;
  };
  std::vector<Instruction> program;
  jet::SqliteStatement explain(db, "EXPLAIN " + sql, source);
  while (explain.Step()) {
    sqlite3_stmt* row = explain.Get();
    program.push_back({Text(row, 1), sqlite3_column_int(row, 2), sqlite3_column_int(row, 3),
                       sqlite3_column_int(row, 4)});
  }

  // Constants are loaded once, often at the end of the program, so they are
  // gathered before the comparisons are looked at.
  std::map<int, bool> textValue;  // register -> holds a text value
  std::map<int, int> cursorRoot;  // cursor -> root page of a main-database b-tree
  for (const Instruction& op : program) {
    if (op.opcode == "String8" || op.opcode == "String") {
      textValue[op.p2] = true;
    } else if (op.opcode == "Variable") {
      const size_t index = static_cast<size_t>(op.p1) - 1;
      textValue[op.p2] = index < parameters.size() && parameters[index].Kind() == VariantKind::Text;
    } else if (op.opcode == "OpenRead" && op.p3 == 0) {
      cursorRoot[op.p1] = op.p2;
    }
  }

  struct ColumnRead {
    int root, column;
  };
  std::map<int, ColumnRead> columnIn;  // register -> the column last read into it
  for (const Instruction& op : program) {
    if (op.opcode == "Column") {
      auto root = cursorRoot.find(op.p1);
      if (root != cursorRoot.end()) columnIn[op.p3] = {root->second, op.p2};
      continue;
    }
    if (!IsComparison(op.opcode)) continue;
    for (auto [columnRegister, valueRegister] :
         {std::pair{op.p1, op.p3}, std::pair{op.p3, op.p1}}) {
      auto read = columnIn.find(columnRegister);
      auto value = textValue.find(valueRegister);
      if (read == columnIn.end() || value == textValue.end() || !value->second) continue;
      const std::string table = TableAtRootPage(db, read->second.root, source);
      if (table.empty()) continue;
      const auto column = StoredColumn(db, table, read->second.column, source);
      if (!column || jet::IsTextType(column->type)) continue;
      throw Error(errc::CantConvertValue,
                  source + ": data type mismatch in criteria expression: the column '" +
                      column->name + "' of '" + table +
                      "' does not hold text and cannot be compared with a text value",
                  source);
    }
  }
}

}  // namespace zelvik::ado::sqlite
