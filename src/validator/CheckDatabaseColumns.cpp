#include "support/modGlobal.h"
#include "validator/ColumnDefinition.h"
#include "validator/MessageKeys.h"
#include "validator/QueryValue.h"
#include "validator/SqlText.h"
#include "validator/StringFunctions.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

namespace {

// The first field whose lower-cased name equals the key, or -1.
int32_t FindField(const ado::Fields& fields, const std::string& key) {
  for (int32_t position = 0; position < fields.Count(); ++position) {
    if (LowerCase(fields.Item(position).Name()) == key) return position;
  }
  return -1;
}

}  // namespace

bool ValidateDataSource::CheckDatabaseColumns(const std::string& tableName, const xml::Node& fact,
                                              const ado::Recordset& sample,
                                              ado::Connection& connection) {
  TypeClassMap typeClasses = CreateTypeClassMap();
  bool verdict = true;
  ado::Fields fields = sample.GetFields();
  for (const xml::Node& node : fact.ChildNodes()) {
    if (!IsCheckedColumn(node)) continue;
    ColumnDefinition column = ReadColumnDefinition(node);
    int32_t position = FindField(fields, column.key);
    if (position < 0) {
      CreateErrorInfoNode("C", "", tableName, column.name,
                          MissingColumnErrInfo(tableName, column.name));
      verdict = false;
      continue;
    }
    ado::Field field = fields.Item(position);
    int32_t typeCode = field.Type();
    bool mismatch = false;
    const char* mismatchKey = nullptr;
    if (column.expectedClass == "CHAR") {
      std::string typeClass = typeClasses.ClassOf(typeCode);
      int32_t definedSize = field.DefinedSize();
      int16_t length = Variant(column.lengthText).ToInt16();
      mismatch = definedSize != length || typeClass != "CHAR";
      mismatchKey = keys::ColumnTypeMismatch;
    } else if (column.expectedClass == "DEC") {
      std::vector<std::string> pieces = Split(column.lengthText, ',');
      int16_t scale = Variant(Piece(pieces, 1)).ToInt16();
      int16_t precision = Variant(Piece(pieces, 0)).ToInt16();
      uint8_t fieldPrecision = field.Precision();
      uint8_t fieldScale = field.NumericScale();
      std::string typeClass = typeClasses.ClassOf(typeCode);
      mismatch = fieldScale != scale || fieldPrecision != precision || typeClass != "DEC";
      mismatchKey = keys::DecColumnMismatch;
    } else if (column.expectedClass == "INT" || column.expectedClass == "DATE") {
      mismatch = typeClasses.ClassOf(typeCode) != column.expectedClass;
      mismatchKey = keys::IntOrDateColumnMismatch;
    } else {
      CreateErrorInfoNode("S", "file", "", "", support::GetResString(keys::TypeClassUnknown));
      verdict = false;
      continue;
    }
    if (mismatch) {
      CreateErrorInfoNode("C", "", tableName, column.name,
                          ColumnErrInfo(tableName, column.name, mismatchKey));
      verdict = false;
      continue;
    }
    if (column.nullRule != "0") continue;
    // By the field's own name: its lower-cased key would miss a column with
    // capitals on a source whose names are case-sensitive.
    NullCheckSql_ = NullCountSql(tableName, field.Name(), column.expectedClass == "CHAR");
    if (FirstValue(connection, NullCheckSql_).ToDouble() > 0) {
      CreateErrorInfoNode("C", "", tableName, column.name,
                          ColumnErrInfo(tableName, column.name, keys::ForbiddenNulls));
      verdict = false;
    }
  }
  return verdict;
}

}  // namespace zelvik::validator
