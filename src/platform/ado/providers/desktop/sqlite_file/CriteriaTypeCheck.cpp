#include "platform/ado/providers/desktop/sqlite_file/CriteriaTypeCheck.h"

#include <algorithm>
#include <optional>

#include "platform/ado/jet_engine/JetCriteriaCheck.h"
#include "platform/ado/sqlite/DeclaredType.h"
#include "platform/ado/sqlite/SqliteStatement.h"

namespace zelvik::ado::sqlite {
namespace {

std::string Text(sqlite3_stmt* row, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
  return text == nullptr ? "" : text;
}

// The table of the main database stored at `rootPage`, empty for an index.
std::string TableAtRootPage(sqlite3* db, int rootPage, const std::string& source) {
  sqlite::SqliteStatement find(
      db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND rootpage = ?", source);
  find.Bind({Variant(static_cast<int64_t>(rootPage))});
  return find.Step() ? Text(find.Get(), 0) : "";
}

// The column a table record holds at `storageIndex` (generated columns that
// are not stored hold no place), or null when there is none.
std::optional<ColumnInfo> StoredColumn(sqlite3* db, const std::string& table, int storageIndex,
                                       const std::string& source) {
  sqlite::SqliteStatement columns(
      db, "SELECT name, type, hidden FROM pragma_table_xinfo(?, 'main')", source);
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

// Looked up in the schema SQLite holds in memory: the checks' text criteria
// then cost no second compile and no read of the catalogue.
bool HoldsText(sqlite3* db, const ColumnRead& read) {
  const char* declared = nullptr;
  if (sqlite3_table_column_metadata(db, read.database.c_str(), read.object.c_str(),
                                    read.column.c_str(), &declared, nullptr, nullptr, nullptr,
                                    nullptr) != SQLITE_OK ||
      declared == nullptr) {
    return false;
  }
  return IsTextType(ColumnInfoFromDeclaredType(read.column, declared).type);
}

}  // namespace

void CheckCriteriaTypes(sqlite3* db, const std::string& sql, const std::vector<Variant>& parameters,
                        const StatementReads& reads, const std::string& source) {
  if (std::ranges::all_of(reads.columns,
                          [db](const ColumnRead& read) { return HoldsText(db, read); })) {
    return;
  }
  // Only cursors on the file itself (database 0) read its tables.
  jet::CheckTextComparisons(
      db, sql, parameters, source, "OpenRead", "Column",
      [&](const jet::ProgramStep& open, int column) -> std::optional<jet::ReadColumn> {
        if (open.p3 != 0) return std::nullopt;
        const std::string table = TableAtRootPage(db, open.p2, source);
        if (table.empty()) return std::nullopt;
        std::optional<ColumnInfo> stored = StoredColumn(db, table, column, source);
        if (!stored) return std::nullopt;
        return jet::ReadColumn{table, *stored};
      });
}

}  // namespace zelvik::ado::sqlite
