#include "platform/ado/sqlite/SqliteStatement.h"

#include <limits>
#include <utility>

#include "platform/ado/sqlite/DeclaredType.h"

namespace zelvik::ado::sqlite {
namespace {

bool FitsInt32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

Variant RealValue(double value, int32_t type) {
  switch (type) {
    case ado::adBoolean:
      return Variant::Boolean(value != 0);
    case ado::adCurrency:
      return Variant::Currency(value);
    case ado::adDate:
      return Variant::Date(value);
    default:
      return Variant(value);
  }
}

}  // namespace

Variant IntegerValue(int64_t value, int32_t type) {
  switch (type) {
    case ado::adBoolean:
      return Variant::Boolean(value != 0);
    case ado::adSmallInt:
    case ado::adUnsignedTinyInt:
      if (value >= std::numeric_limits<int16_t>::min() &&
          value <= std::numeric_limits<int16_t>::max()) {
        return Variant(static_cast<int16_t>(value));
      }
      return Variant(value);
    case ado::adBigInt:
      return Variant(value);
    case ado::adCurrency:
      return Variant::Currency(static_cast<double>(value));
    case ado::adDate:
      return Variant::Date(static_cast<double>(value));
    case ado::adSingle:
    case ado::adDouble:
    case ado::adDecimal:
    case ado::adNumeric:
      return Variant(static_cast<double>(value));
    default:
      if (FitsInt32(value)) return Variant(static_cast<int32_t>(value));
      return Variant(value);
  }
}

std::optional<std::string> MissingTableName(sqlite3* db) {
  static constexpr std::string_view kNoSuchTable = "no such table: ";
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : "";
  if (!message.starts_with(kNoSuchTable)) return std::nullopt;
  std::string table = message.substr(kNoSuchTable.size());
  if (table.starts_with("main.")) table.erase(0, 5);
  return table;
}

Error SqliteError(sqlite3* db, const std::string& source, const std::string& what) {
  if (const std::optional<std::string> table = MissingTableName(db)) {
    return Error(errc::NoSuchTable, source + ": there is no table or query named '" + *table + "'",
                 source);
  }
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  return Error(errc::DataAccess, source + ": " + what + ": " + message, source);
}

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql, std::string source)
    : db_(db), source_(std::move(source)) {
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, &tail) !=
      SQLITE_OK) {
    throw SqliteError(db, source_, "the statement cannot be prepared");
  }
  if (statement_ == nullptr) {
    throw Error(errc::DataAccess, source_ + ": the command text holds no statement", source_);
  }
  for (; tail != nullptr && *tail != '\0'; ++tail) {
    if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';') {
      sqlite3_finalize(statement_);
      throw Error(errc::DataAccess, source_ + ": the command text holds more than one statement",
                  source_);
    }
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::Bind(const std::vector<Variant>& parameters) {
  const int expected = sqlite3_bind_parameter_count(statement_);
  if (expected != static_cast<int>(parameters.size())) {
    throw Error(errc::BadParameterCount,
                source_ + ": the command expects " + std::to_string(expected) +
                    " parameters and got " + std::to_string(parameters.size()),
                source_);
  }
  for (int i = 0; i < expected; ++i) {
    const Variant& value = parameters[i];
    int rc = SQLITE_OK;
    switch (value.Kind()) {
      case VariantKind::Empty:
      case VariantKind::Null:
        rc = sqlite3_bind_null(statement_, i + 1);
        break;
      case VariantKind::Int16:
      case VariantKind::Int32:
      case VariantKind::Int64:
        rc = sqlite3_bind_int64(statement_, i + 1, value.ToInt64());
        break;
      case VariantKind::Boolean:
        rc = sqlite3_bind_int(statement_, i + 1, value.ToBool() ? 1 : 0);
        break;
      case VariantKind::Double:
      case VariantKind::Currency:
      case VariantKind::Date:
        rc = sqlite3_bind_double(statement_, i + 1, value.ToDouble());
        break;
      case VariantKind::Text:
        rc = sqlite3_bind_text64(statement_, i + 1, value.AsBytes().data(), value.AsBytes().size(),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      case VariantKind::Binary:
        rc = sqlite3_bind_blob64(statement_, i + 1, value.AsBytes().data(), value.AsBytes().size(),
                                 SQLITE_TRANSIENT);
        break;
      case VariantKind::Object:
      case VariantKind::Array:
        throw Error(errc::TypeMismatch,
                    source_ + ": parameter " + std::to_string(i + 1) +
                        " is an object or an array, which cannot be bound",
                    source_);
    }
    if (rc != SQLITE_OK) throw SqliteError(db_, source_, "a parameter cannot be bound");
  }
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw SqliteError(db_, source_, "the statement failed");
}

Variant ReadValue(sqlite3_stmt* statement, int i, int32_t type) {
  const int storage = sqlite3_column_type(statement, i);
  if (storage == SQLITE_NULL) return Variant::Null();
  if (storage == SQLITE_BLOB) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, i));
    return Variant::Binary(std::string(data == nullptr ? "" : data,
                                       static_cast<size_t>(sqlite3_column_bytes(statement, i))));
  }
  if (storage == SQLITE_TEXT || IsTextType(type)) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
    return Variant(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, i))));
  }
  if (storage == SQLITE_INTEGER) return IntegerValue(sqlite3_column_int64(statement, i), type);
  return RealValue(sqlite3_column_double(statement, i), type);
}

ado::ColumnInfo ComputedColumnInfo(const std::string& name,
                                   const std::vector<std::vector<Variant>>& rows, int i) {
  ado::ColumnInfo info{name, ado::adInteger, 4, 10, ado::NotApplicable};
  for (const auto& row : rows) {
    switch (row[i].Kind()) {
      case VariantKind::Null:
      case VariantKind::Int32:
        continue;  // stays adInteger unless a wider value follows
      case VariantKind::Int64:
        return {name, ado::adBigInt, 8, 19, ado::NotApplicable};
      case VariantKind::Double:
        return {name, ado::adDouble, 8, 15, ado::NotApplicable};
      case VariantKind::Binary:
        return {name, ado::adLongVarBinary, 1073741823, ado::NotApplicable, ado::NotApplicable};
      default:
        return {name, ado::adVarWChar, 255, ado::NotApplicable, ado::NotApplicable};
    }
  }
  return info;
}

ado::ResultSet ReadResult(SqliteStatement& statement, std::vector<ado::ColumnInfo> columns) {
  ado::ResultSet result;
  const int count = static_cast<int>(columns.size());
  while (statement.Step()) {
    std::vector<Variant> row;
    row.reserve(count);
    for (int i = 0; i < count; ++i) row.push_back(ReadValue(statement.Get(), i, columns[i].type));
    result.rows.push_back(std::move(row));
  }
  for (int i = 0; i < count; ++i) {
    if (columns[i].type == ado::adEmpty) {
      columns[i] = ComputedColumnInfo(columns[i].name, result.rows, i);
    }
  }
  result.columns = std::move(columns);
  return result;
}

}  // namespace zelvik::ado::sqlite
