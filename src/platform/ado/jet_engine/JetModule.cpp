#include "platform/ado/jet_engine/JetModule.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "platform/ado/sqlite/DeclaredType.h"
#include "platform/text/SqlText.h"

namespace zelvik::jet {
namespace {

struct JetCursor {
  sqlite3_vtab_cursor base{};
  std::unique_ptr<TableCursor> rows;
  bool atEnd = true;
  sqlite3_int64 rowid = 0;
};

JetVirtualTable& VirtualTableOf(sqlite3_vtab* vtab) {
  return *reinterpret_cast<JetVirtualTable*>(vtab);
}

JetCursor& CursorOf(sqlite3_vtab_cursor* cursor) { return *reinterpret_cast<JetCursor*>(cursor); }

// Keeps the source's exception for the caller, who rethrows it with its
// own number, and gives SQLite its text.
int Fail(sqlite3_vtab* vtab) {
  JetVirtualTable& table = VirtualTableOf(vtab);
  table.context->sourceFailure = std::current_exception();
  std::string what = "the table source failed";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  sqlite3_free(vtab->zErrMsg);
  vtab->zErrMsg = sqlite3_mprintf("%s", what.c_str());
  return SQLITE_ERROR;
}

int Connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out,
            char** error) {
  auto& context = *static_cast<JetModuleContext*>(aux);
  size_t index = 0;
  const char* arg = argc > 3 ? argv[3] : "";
  auto [end, ec] = std::from_chars(arg, arg + std::strlen(arg), index);
  if (ec != std::errc() || index >= context.tables.size()) {
    *error = sqlite3_mprintf("unknown table source '%s'", arg);
    return SQLITE_ERROR;
  }
  const Table& table = *context.tables[index];
  const auto& columns = table.Columns();
  std::string declaration = "CREATE TABLE x(";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) declaration += ", ";
    declaration +=
        text::QuotedName(columns[i].name) + ' ' + ado::sqlite::DeclaredSqlType(columns[i].type);
  }
  declaration += ")";
  if (int rc = sqlite3_declare_vtab(db, declaration.c_str()); rc != SQLITE_OK) {
    *error = sqlite3_mprintf("the columns of '%s' cannot be declared: %s", table.Name().c_str(),
                             sqlite3_errmsg(db));
    return rc;
  }
  auto* vtab = new JetVirtualTable;
  vtab->table = &table;
  vtab->context = &context;
  context.live.push_back(vtab);
  *out = &vtab->base;
  return SQLITE_OK;
}

// The plan a BestIndex call chose, as its idxStr carries it to Filter: the
// columns read, then after '|' the filter hints, each a test letter and a
// column ("N2" is null, "V2" is not, "E2" equals its Filter argument), one
// Filter argument for each hint in turn.
constexpr char kHintsStart = '|';

char HintLetter(ScanFilter::Test test) {
  switch (test) {
    case ScanFilter::Test::IsNull:
      return 'N';
    case ScanFilter::Test::IsNotNull:
      return 'V';
    case ScanFilter::Test::EqualsText:
      return 'E';
  }
  return 'N';
}

// A hint the table can use for one constraint, if any. An equality helps
// only on a text column under a collation whose matches equal-length ASCII
// folding finds as well.
std::optional<ScanFilter::Test> HintFor(const Table& table, sqlite3_index_info* info, int i) {
  const auto& constraint = info->aConstraint[i];
  if (!constraint.usable || constraint.iColumn < 0 ||
      constraint.iColumn >= static_cast<int>(table.Columns().size())) {
    return std::nullopt;
  }
  switch (constraint.op) {
    case SQLITE_INDEX_CONSTRAINT_ISNULL:
      return ScanFilter::Test::IsNull;
    case SQLITE_INDEX_CONSTRAINT_ISNOTNULL:
      return ScanFilter::Test::IsNotNull;
    case SQLITE_INDEX_CONSTRAINT_EQ: {
      if (!ado::sqlite::IsTextType(table.Columns()[constraint.iColumn].type)) return std::nullopt;
      const char* collation = sqlite3_vtab_collation(info, i);
      if (collation == nullptr || (sqlite3_stricmp(collation, "NOCASE") != 0 &&
                                   sqlite3_stricmp(collation, "BINARY") != 0)) {
        return std::nullopt;
      }
      return ScanFilter::Test::EqualsText;
    }
    default:
      return std::nullopt;
  }
}

int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
  const Table& table = *VirtualTableOf(vtab).table;
  const int count = static_cast<int>(table.Columns().size());
  // colUsed has one bit per column; bit 63 stands for every column from 63 on.
  std::string plan;
  for (int i = 0; i < count; ++i) {
    if ((info->colUsed & (sqlite3_uint64{1} << std::min(i, 63))) == 0) continue;
    if (!plan.empty()) plan += ',';
    plan += std::to_string(i);
  }
  // Hints only: SQLite still tests every row returned (omit stays 0). Each
  // takes an argument, if only a NULL: SQLite splits an OR into scans only
  // when each of them uses a constraint.
  std::string hints;
  int arguments = 0;
  for (int i = 0; i < info->nConstraint; ++i) {
    const std::optional<ScanFilter::Test> test = HintFor(table, info, i);
    if (!test) continue;
    info->aConstraintUsage[i].argvIndex = ++arguments;
    if (!hints.empty()) hints += ',';
    hints += HintLetter(*test) + std::to_string(info->aConstraint[i].iColumn);
  }
  if (!hints.empty()) plan += kHintsStart + hints;
  info->idxStr = sqlite3_mprintf("%s", plan.c_str());
  info->needToFreeIdxStr = 1;
  const int64_t known = table.KnownRowCount();
  const int64_t rows = known >= 0 ? known : 100000;
  // A hinted scan still visits every row but hands few of them on; its
  // lower cost lets SQLite split an OR into hinted scans.
  info->estimatedRows = hints.empty() ? rows : rows / 10 + 1;
  info->estimatedCost =
      hints.empty() ? static_cast<double>(rows) : static_cast<double>(rows) / 10 + 1;
  return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
  JetVirtualTable* table = &VirtualTableOf(vtab);
  auto& live = table->context->live;
  live.erase(std::remove(live.begin(), live.end(), table), live.end());
  delete table;
  return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  *out = &(new JetCursor)->base;
  return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
  delete &CursorOf(cursor);
  return SQLITE_OK;
}

// Reads back what BestIndex wrote: the columns read and the filter, whose
// equalities take their texts from `argv` (a value that is not text, say a
// number bound to a parameter, drops its hint).
void ReadPlan(const char* idxStr, int argc, sqlite3_value** argv, std::vector<int>& columns,
              ScanFilter& filter) {
  const char* p = idxStr == nullptr ? "" : idxStr;
  const char* last = p + std::strlen(p);
  while (p < last && *p != kHintsStart) {
    int column = 0;
    p = std::from_chars(p, last, column).ptr;
    columns.push_back(column);
    if (p < last && *p == ',') ++p;
  }
  for (int argument = 0; p < last; ++argument) {
    const char letter = *++p;
    ScanFilter::Condition condition;
    p = std::from_chars(p + 1, last, condition.column).ptr;
    if (letter == 'N') {
      condition.test = ScanFilter::Test::IsNull;
    } else if (letter == 'V') {
      condition.test = ScanFilter::Test::IsNotNull;
    } else {
      condition.test = ScanFilter::Test::EqualsText;
      sqlite3_value* value = argument < argc ? argv[argument] : nullptr;
      if (value == nullptr || sqlite3_value_type(value) != SQLITE_TEXT) continue;
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      condition.text.assign(text, static_cast<size_t>(sqlite3_value_bytes(value)));
    }
    filter.conditions.push_back(std::move(condition));
  }
}

void Advance(JetCursor& cursor) {
  cursor.atEnd = !cursor.rows->Next();
  const int64_t position = cursor.rows->RowNumber();
  cursor.rowid = position >= 0 ? position : cursor.rowid + 1;
}

int Filter(sqlite3_vtab_cursor* base, int, const char* idxStr, int argc, sqlite3_value** argv) {
  JetCursor& cursor = CursorOf(base);
  try {
    std::vector<int> columns;
    ScanFilter filter;
    ReadPlan(idxStr, argc, argv, columns, filter);
    const Table& table = *VirtualTableOf(base->pVtab).table;
    cursor.rows =
        filter.conditions.empty() ? table.Scan(columns) : table.ScanFiltered(columns, filter);
    cursor.rowid = -1;
    Advance(cursor);
    return SQLITE_OK;
  } catch (...) {
    cursor.atEnd = true;
    return Fail(base->pVtab);
  }
}

int Next(sqlite3_vtab_cursor* base) {
  JetCursor& cursor = CursorOf(base);
  try {
    Advance(cursor);
    return SQLITE_OK;
  } catch (...) {
    cursor.atEnd = true;
    return Fail(base->pVtab);
  }
}

int Eof(sqlite3_vtab_cursor* base) { return CursorOf(base).atEnd ? 1 : 0; }

int Column(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
  try {
    const Cell cell = CursorOf(base).rows->Value(column);
    switch (cell.kind) {
      case Cell::Kind::Null:
        sqlite3_result_null(context);
        break;
      case Cell::Kind::Integer:
        sqlite3_result_int64(context, cell.integer);
        break;
      case Cell::Kind::Real:
        sqlite3_result_double(context, cell.real);
        break;
      case Cell::Kind::Text:
        // SQLite copies into the register's own buffer, which it keeps from
        // row to row: no allocation per cell.
        sqlite3_result_text64(context, cell.bytes.data(), cell.bytes.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8);
        break;
      case Cell::Kind::Blob:
        sqlite3_result_blob64(context, cell.bytes.data(), cell.bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    return SQLITE_OK;
  } catch (...) {
    return Fail(base->pVtab);
  }
}

int Rowid(sqlite3_vtab_cursor* base, sqlite3_int64* rowid) {
  *rowid = CursorOf(base).rowid;
  return SQLITE_OK;
}

// Never reached: with it, a statement that would change a table prepares,
// and the engine refuses it as a change to a read-only source rather than
// with SQLite's "may not be modified".
int RefuseUpdate(sqlite3_vtab* table, int, sqlite3_value**, sqlite3_int64*) {
  sqlite3_free(table->zErrMsg);
  table->zErrMsg = sqlite3_mprintf("the source is read-only");
  return SQLITE_READONLY;
}

const sqlite3_module kModule = {
    .iVersion = 0,
    .xCreate = Connect,
    .xConnect = Connect,
    .xBestIndex = BestIndex,
    .xDisconnect = Disconnect,
    .xDestroy = Disconnect,
    .xOpen = Open,
    .xClose = Close,
    .xFilter = Filter,
    .xNext = Next,
    .xEof = Eof,
    .xColumn = Column,
    .xRowid = Rowid,
    .xUpdate = RefuseUpdate,
    .xBegin = nullptr,
    .xSync = nullptr,
    .xCommit = nullptr,
    .xRollback = nullptr,
    .xFindFunction = nullptr,
    .xRename = nullptr,
    .xSavepoint = nullptr,
    .xRelease = nullptr,
    .xRollbackTo = nullptr,
    .xShadowName = nullptr,
};

}  // namespace

int RegisterJetModule(sqlite3* db, JetModuleContext& context) {
  return sqlite3_create_module_v2(db, "jet", &kModule, &context, nullptr);
}

}  // namespace zelvik::jet
