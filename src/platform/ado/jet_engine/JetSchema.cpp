#include "platform/ado/jet_engine/JetSchema.h"

#include <algorithm>

#include "platform/ado/Provider.h"
#include "platform/text/LetterCase.h"
#include "platform/text/Unicode.h"
#include "zelvik/Error.h"

namespace zelvik::jet {
namespace {

// True when restriction `i` is absent or names `value`.
bool Admits(const std::vector<Variant>& restrictions, size_t i, const std::string& value) {
  if (i >= restrictions.size()) return true;
  const Variant& restriction = restrictions[i];
  if (restriction.IsEmpty() || restriction.IsNull()) return true;
  return text::UnicodeEqualsIgnoringCase(restriction.ToText(), value);
}

bool IsLong(int32_t type) {
  return type == ado::adLongVarWChar || type == ado::adLongVarChar || type == ado::adLongVarBinary;
}

bool IsCharacter(int32_t type) {
  switch (SchemaDataType(type)) {
    case ado::adChar:
    case ado::adWChar:
    case ado::adBinary:
      return true;
    default:
      return false;
  }
}

ado::ColumnInfo Text(const char* name) {
  return {name, ado::adVarWChar, 255, ado::NotApplicable, ado::NotApplicable};
}
ado::ColumnInfo Integer(const char* name, int32_t type, int32_t size, uint8_t precision) {
  return {name, type, size, precision, ado::NotApplicable};
}

ado::ResultSet Tables(std::vector<const TableDescription*> tables,
                      const std::vector<Variant>& restrictions) {
  ado::ResultSet result;
  result.columns = {Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"),
                    Text("TABLE_TYPE"), Text("DESCRIPTION")};
  std::sort(tables.begin(), tables.end(), [](const TableDescription* a, const TableDescription* b) {
    return std::pair(a->TableType(), text::Lowered(a->Name())) <
           std::pair(b->TableType(), text::Lowered(b->Name()));
  });
  for (const TableDescription* table : tables) {
    if (!Admits(restrictions, 0, "") || !Admits(restrictions, 1, "") ||
        !Admits(restrictions, 2, table->Name()) || !Admits(restrictions, 3, table->TableType())) {
      continue;
    }
    result.rows.push_back({Variant::Null(), Variant::Null(), Variant(table->Name()),
                           Variant(table->TableType()), Variant::Null()});
  }
  return result;
}

ado::ResultSet Columns(std::vector<const TableDescription*> tables,
                       const std::vector<Variant>& restrictions) {
  ado::ResultSet result;
  result.columns = {Text("TABLE_CATALOG"),
                    Text("TABLE_SCHEMA"),
                    Text("TABLE_NAME"),
                    Text("COLUMN_NAME"),
                    Integer("ORDINAL_POSITION", ado::adBigInt, 8, 19),
                    Integer("COLUMN_FLAGS", ado::adBigInt, 8, 19),
                    {"IS_NULLABLE", ado::adBoolean, 2, ado::NotApplicable, ado::NotApplicable},
                    Integer("DATA_TYPE", ado::adInteger, 4, 10),
                    Integer("CHARACTER_MAXIMUM_LENGTH", ado::adBigInt, 8, 19),
                    Integer("CHARACTER_OCTET_LENGTH", ado::adBigInt, 8, 19),
                    Integer("NUMERIC_PRECISION", ado::adInteger, 4, 10),
                    Integer("NUMERIC_SCALE", ado::adSmallInt, 2, 5)};
  // Restricted first, so that asking for one table of many sorts only it.
  std::erase_if(tables, [&](const TableDescription* table) {
    return !Admits(restrictions, 0, "") || !Admits(restrictions, 1, "") ||
           !Admits(restrictions, 2, table->Name());
  });
  std::sort(tables.begin(), tables.end(), [](const TableDescription* a, const TableDescription* b) {
    return text::Lowered(a->Name()) < text::Lowered(b->Name());
  });
  for (const TableDescription* table : tables) {
    const auto& columns = table->Columns();
    std::vector<size_t> order(columns.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return text::Lowered(columns[a].name) < text::Lowered(columns[b].name);
    });
    for (size_t i : order) {
      const ado::ColumnInfo& column = columns[i];
      if (!Admits(restrictions, 3, column.name)) continue;
      // Writable, nullable, maybe null; long types are flagged as such.
      int64_t flags =
          0x6A | (IsLong(column.type) ? 0x80 : 0) | (!IsCharacter(column.type) ? 0x10 : 0);
      Variant length = Variant::Null();
      Variant octets = Variant::Null();
      if (IsCharacter(column.type)) {
        const int64_t size = IsLong(column.type) ? 0 : column.definedSize;
        length = Variant(size);
        const bool wide = SchemaDataType(column.type) == ado::adWChar;
        octets = Variant(wide ? size * 2 : size);
      }
      Variant precision = column.precision == ado::NotApplicable
                              ? Variant::Null()
                              : Variant(static_cast<int32_t>(column.precision));
      Variant scale = column.numericScale == ado::NotApplicable
                          ? Variant::Null()
                          : Variant(static_cast<int16_t>(column.numericScale));
      result.rows.push_back(
          {Variant::Null(), Variant::Null(), Variant(table->Name()), Variant(column.name),
           Variant(static_cast<int64_t>(i + 1)), Variant(flags), Variant::Boolean(true),
           Variant(SchemaDataType(column.type)), length, octets, precision, scale});
    }
  }
  return result;
}

}  // namespace

int32_t SchemaDataType(int32_t fieldType) {
  switch (fieldType) {
    case ado::adVarWChar:
    case ado::adLongVarWChar:
      return ado::adWChar;
    case ado::adVarChar:
    case ado::adLongVarChar:
      return ado::adChar;
    case ado::adVarBinary:
    case ado::adLongVarBinary:
      return ado::adBinary;
    default:
      return fieldType;
  }
}

ado::ResultSet SchemaRowset(std::vector<const TableDescription*> list, int32_t schema,
                            const std::vector<Variant>& restrictions, const std::string& source) {
  switch (schema) {
    case ado::adSchemaTables:
      return Tables(std::move(list), restrictions);
    case ado::adSchemaColumns:
      return Columns(std::move(list), restrictions);
    default:
      throw Error(errc::NotImplemented,
                  source + ": schema rowset " + std::to_string(schema) + " is not supported",
                  source);
  }
}

}  // namespace zelvik::jet
