#include "support/modGlobal.h"
#include "validator/ColumnDefinition.h"
#include "validator/ColumnSearch.h"
#include "validator/Detail.h"
#include "validator/MessageKeys.h"
#include "validator/SqlText.h"
#include "validator/ValidateDataSource.h"

namespace zelvik::validator {

namespace {

std::vector<std::string> FieldNames(const ado::Fields& fields) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(fields.Count()));
  for (int32_t position = 0; position < fields.Count(); ++position) {
    names.push_back(fields.Item(position).Name());
  }
  return names;
}

// What the source has, against what the configuration asks for.
std::string FoundAgainstConfigured(const ado::Field& field, const std::string& typeClass,
                                   const ColumnDefinition& column) {
  std::string found = "the source has type " + TypeDescription(field.Type(), typeClass);
  if (column.expectedClass == "CHAR") {
    found += ", defined size " + std::to_string(field.DefinedSize());
  } else if (column.expectedClass == "DEC") {
    found += ", precision " + std::to_string(field.Precision()) + ", scale " +
             std::to_string(field.NumericScale());
  }
  std::string configured = "; the configuration asks for " + column.expectedClass;
  if (column.expectedClass == "CHAR" || column.expectedClass == "DEC") {
    configured += " with length " + Quoted(column.lengthText);
  }
  return found + configured;
}

}  // namespace

bool ValidateDataSource::CheckDatabaseColumns(const std::string& tableName, const xml::Node& fact,
                                              const ado::Recordset& sample,
                                              ado::Connection& connection) {
  const std::string table = CheckContext_;
  TypeClassMap typeClasses = CreateTypeClassMap();
  bool verdict = true;
  ado::Fields fields = sample.GetFields();
  size_t child = 0;
  for (const xml::Node& node : fact.ChildNodes()) {
    CheckContext_ = table + ", child element " + std::to_string(++child) + " of its fact";
    if (!IsCheckedColumn(node)) continue;
    ColumnDefinition column = ReadColumnDefinition(node);
    CheckContext_ = table + ", column " + Quoted(column.name);
    int32_t position = FindField(fields, column.key);
    if (position < 0) {
      const std::vector<std::string> names = FieldNames(fields);
      CreateErrorInfoNode(
          "C", "", tableName, column.name, MissingColumnErrInfo(tableName, column.name),
          "the table's columns are " + NameList(names) + NearNames(names).To(column.name));
      verdict = false;
      continue;
    }
    ado::Field field = fields.Item(position);
    int32_t typeCode = field.Type();
    bool mismatch = false;
    const char* mismatchKey = nullptr;
    if (column.expectedClass == "CHAR") {
      std::string typeClass = typeClasses.ClassOf(typeCode);
      mismatch = !SizeMatches(column.lengthText, field.DefinedSize()) || typeClass != "CHAR";
      mismatchKey = keys::ColumnTypeMismatch;
    } else if (column.expectedClass == "DEC") {
      const bool sizesMatch =
          PrecisionAndScaleMatch(column.lengthText, field.Precision(), field.NumericScale());
      mismatch = !sizesMatch || typeClasses.ClassOf(typeCode) != "DEC";
      mismatchKey = keys::DecColumnMismatch;
    } else if (column.expectedClass == "INT" || column.expectedClass == "DATE") {
      mismatch = typeClasses.ClassOf(typeCode) != column.expectedClass;
      mismatchKey = keys::IntOrDateColumnMismatch;
    } else {
      CreateErrorInfoNode("S", "file", "", "", support::GetResString(keys::TypeClassUnknown),
                          CheckContext_ + ": the sourcetype " + Quoted(column.expectedClass) +
                              " is none of CHAR, DEC, INT and DATE");
      verdict = false;
      continue;
    }
    if (mismatch) {
      CreateErrorInfoNode("C", "", tableName, column.name,
                          ColumnErrInfo(tableName, column.name, mismatchKey),
                          FoundAgainstConfigured(field, typeClasses.ClassOf(typeCode), column));
      verdict = false;
      continue;
    }
    if (column.nullRule != "0") continue;
    // By the field's own name: its lower-cased key would miss a column with
    // capitals on a source whose names are case-sensitive.
    const bool alsoEmptyText = column.expectedClass == "CHAR";
    if (!CheckForbiddenNulls(connection, NullCountSql(tableName, field.Name(), alsoEmptyText),
                             tableName, column.name, alsoEmptyText)) {
      verdict = false;
    }
  }
  CheckContext_ = table;
  return verdict;
}

}  // namespace zelvik::validator
