#include "describe/SourceReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/ado/Provider.h"
#include "platform/xml/Characters.h"
#include "validator/ColumnSearch.h"
#include "validator/Detail.h"
#include "validator/QueryValue.h"
#include "validator/SheetListing.h"
#include "validator/SqlText.h"
#include "validator/StringFunctions.h"
#include "zelvik/Describe.h"

namespace zelvik::describe {

namespace {

constexpr const char* kSource = "zelvik.describe";
// Rows read ahead of the null counts: a null among them spares a column its
// count, which would scan the whole table.
constexpr int kRowsReadAhead = 100;

using validator::Quoted;

// Why no configuration can name it: the loader refuses the whole file.
std::string UnnameableReason(const std::string& name) {
  const std::string character = xml::FirstNonXmlCharacter(name);
  return character.empty() ? std::string()
                           : "its name holds " + character + ", which no XML file can hold";
}

// Why no configuration of a column of this type, size or name can pass.
std::string UnconfigurableReason(const DescribedColumn& column, int32_t definedSize) {
  if (std::string reason = UnnameableReason(column.name); !reason.empty()) return reason;
  if (column.typeClass.empty()) {
    return "its type " + validator::TypeDescription(column.type, "") +
           " belongs to none of the classes CHAR, DEC, INT and DATE";
  }
  if (column.typeClass == "CHAR" && definedSize > std::numeric_limits<int16_t>::max()) {
    return "its defined size " + std::to_string(definedSize) +
           " is more than a length can say (at most 32767)";
  }
  return {};
}

}  // namespace

SourceReader::SourceReader(const std::string& source, int16_t type)
    : type_(std::to_string(type)), validator_(MakeRef<validator::ValidateDataSource>()) {
  auto records = MakeRef<xml::Document>();
  records->LoadXml("<root></root>");
  validator_->InitializePara(source, type_, "", records);
  validator_->BuildConnectionString();
  if (validator_->SourceConnString_.empty()) {
    const auto& details = validator_->RecordDetails();
    throw SourceUnreadable(
        errc::InvalidArgument,
        "the source description is refused: " +
            (details.empty() ? std::string("it cannot be read") : details.back()),
        kSource);
  }
  try {
    Connected();
  } catch (const std::exception& failure) {
    const std::string what = type_ == "0" ? "the database " + Quoted(validator_->SourceDatabase_) +
                                                " on " + Quoted(validator_->SourceServer_)
                                          : Quoted(validator_->SourceDatabase_);
    throw SourceUnreadable(errc::DataAccess, what + " does not open: " + failure.what(), kSource);
  }
}

SourceReader::~SourceReader() {
  if (!open_) return;
  try {
    connection_.Close();
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): nothing is left to tell
  }
}

ado::Connection& SourceReader::Connected() {
  if (!open_) {
    connection_.SetCursorLocation(ado::adUseClient);
    connection_.Open(validator_->SourceConnString_, "", "", -1);
    open_ = true;
  }
  return connection_;
}

std::vector<std::string> SourceReader::TableNames() {
  std::vector<std::string> names;
  if (IsWorkbook()) {
    sheets_ = Connected().OpenSchema(ado::adSchemaTables);
    for (const std::string& listed : validator::ValuesOf(*sheets_, "TABLE_NAME")) {
      // A named range is listed without the "$" of a worksheet.
      const std::string bare = validator::WithoutListingQuotes(listed);
      if (bare.size() > 1 && bare.back() == '$') {
        names.push_back(validator::ConfigurableName(listed));
      }
    }
  } else {
    names = validator::ValuesOf(*Connected().Execute(validator::CountedTablesSql(type_)), "name");
    if (type_ == "1") {
      // The existence check counts the file's own tables as well; no load reads them.
      std::set<std::string> system;
      std::shared_ptr<ado::Recordset> tables = Connected().OpenSchema(ado::adSchemaTables);
      for (tables->MoveFirst(); !tables->EOF_(); tables->MoveNext()) {
        ado::Fields fields = tables->GetFields();
        if (fields.Item("TABLE_TYPE").Value().ToText() == "SYSTEM TABLE") {
          system.insert(fields.Item("TABLE_NAME").Value().ToText());
        }
      }
      std::erase_if(names, [&](const std::string& name) { return system.contains(name); });
    }
  }
  std::set<std::string> seen;
  std::erase_if(names, [&](const std::string& name) { return !seen.insert(name).second; });
  return names;
}

void SourceReader::Step(const std::string& name, size_t index, size_t count) {
  progress::SettingsListener().Step(progress::ItemStep(name, index, count));
}

DescribedTable SourceReader::Read(const std::string& name) {
  DescribedTable table;
  table.name = name;
  table.isSheet = IsWorkbook();
  table.reason = UnnameableReason(name);
  if (!table.reason.empty()) {
    table.state = DescribedTable::State::Unconfigurable;
    return table;
  }
  try {
    if (table.isSheet) {
      ReadSheet(table);
    } else {
      ReadTable(table);
    }
  } catch (const std::exception& failure) {
    table = DescribedTable{};
    table.name = name;
    table.isSheet = IsWorkbook();
    table.state = DescribedTable::State::Unreadable;
    table.reason = std::string("reading it failed: ") + failure.what();
  }
  return table;
}

void SourceReader::ReadTable(DescribedTable& table) {
  validator_->BuildTableQueries(table.name);
  const int16_t count = validator::FirstValue(Connected(), validator_->TableExistsSql_).ToInt16();
  if (count != 1) {
    table.state =
        count == 0 ? DescribedTable::State::Missing : DescribedTable::State::Unconfigurable;
    table.reason =
        "the existence check counts " + std::to_string(count) + " objects of this name, not one";
    return;
  }
  table.addressedAs = table.name;
  table.searched = Connected().Execute(validator_->TableSampleSql_);
  const ado::Fields fields = table.searched->GetFields();
  const validator::TypeClassMap classes = validator::ValidateDataSource::CreateTypeClassMap();
  for (int32_t position = 0; position < fields.Count(); ++position) {
    const ado::Field field = fields.Item(position);
    DescribedColumn column;
    column.name = field.Name();
    column.type = field.Type();
    column.typeClass = classes.ClassOf(column.type);
    column.definedSize = field.DefinedSize();
    column.precision = field.Precision();
    column.numericScale = field.NumericScale();
    if (column.typeClass == "CHAR") {
      column.length = std::to_string(column.definedSize);
    } else if (column.typeClass == "DEC") {
      column.length = std::to_string(column.precision) + "," + std::to_string(column.numericScale);
    }
    const int32_t found = validator::FindField(fields, validator::LowerCase(column.name));
    column.unconfigurable =
        found != position
            ? "the check takes the column " + Quoted(fields.Item(found).Name()) + " for its name"
            : UnconfigurableReason(column, column.definedSize);
    table.columns.push_back(std::move(column));
  }
  NoteNullsAhead(table);
  table.state = DescribedTable::State::Found;
}

void SourceReader::NoteNullsAhead(DescribedTable& table) {
  // Only the columns that will be written: a memo or a picture would cost
  // more to fetch than its count.
  std::vector<DescribedColumn*> counted;
  std::string columns;
  for (DescribedColumn& column : table.columns) {
    if (!column.unconfigurable.empty()) continue;
    columns += (columns.empty() ? "" : ", ") + validator::BracketedName(column.name);
    counted.push_back(&column);
  }
  if (counted.empty()) return;
  std::shared_ptr<ado::Recordset> rows;
  try {
    rows = Connected().Execute("SELECT TOP " + std::to_string(kRowsReadAhead) + " " + columns +
                               " FROM " + validator::BracketedName(table.name));
  } catch (const std::exception&) {
    return;  // the counts alone then tell
  }
  const ado::Fields fields = rows->GetFields();
  if (static_cast<size_t>(fields.Count()) != counted.size()) return;
  for (; !rows->EOF_(); rows->MoveNext()) {
    for (int32_t position = 0; position < fields.Count(); ++position) {
      const Variant& value = fields.Item(position).Value();
      DescribedColumn& column = *counted[static_cast<size_t>(position)];
      // Only what every dialect counts: a null, and a text that is empty.
      if (value.IsNull()) {
        column.holdsNulls[0] = true;
        column.holdsNulls[1] = true;
      } else if (value.Kind() == VariantKind::Text && value.ToText().empty()) {
        column.holdsNulls[1] = true;
      }
    }
  }
}

void SourceReader::ReadSheet(DescribedTable& table) {
  if (!sheets_) sheets_ = Connected().OpenSchema(ado::adSchemaTables);
  const validator::SheetListing listing(*sheets_);
  std::optional<std::string> listed = listing.Find(table.name + "$");
  if (!listed) {
    table.state = DescribedTable::State::Missing;
    table.reason = "the workbook lists no sheet " + Quoted(table.name + "$");
    return;
  }
  table.addressedAs = *listed;
  table.hasRows =
      validator::FirstValue(Connected(), validator::RowCountSql(*listed)).ToDouble() > 0;
  table.searched = Connected().OpenSchema(ado::adSchemaColumns,
                                          {Variant(), Variant(), Variant(*listed), Variant()});
  struct Listed {
    int64_t position;
    DescribedColumn column;
  };
  std::vector<Listed> columns;
  const validator::TypeClassMap classes = validator::ValidateDataSource::CreateTypeClassMap();
  ado::Recordset& rows = *table.searched;
  for (rows.MoveFirst(); !rows.EOF_(); rows.MoveNext()) {
    ado::Fields fields = rows.GetFields();
    Listed entry{fields.Item("ORDINAL_POSITION").Value().ToInt64(), {}};
    entry.column.name = fields.Item("COLUMN_NAME").Value().ToText();
    entry.column.type = fields.Item("DATA_TYPE").Value().ToInt32();
    entry.column.typeClass = classes.ClassOf(entry.column.type);
    columns.push_back(std::move(entry));
  }
  // The rowset lists them by name; the sheet's own order is by position.
  std::stable_sort(columns.begin(), columns.end(),
                   [](const Listed& a, const Listed& b) { return a.position < b.position; });
  for (Listed& entry : columns) {
    DescribedColumn& column = entry.column;
    std::optional<validator::FoundColumn> found = validator::FindColumn(rows, column.name);
    column.unconfigurable =
        found && found->name != column.name
            ? "the check takes the column " + Quoted(found->name) + " for its name"
            : UnconfigurableReason(column, 0);
    table.columns.push_back(std::move(column));
  }
  table.state = DescribedTable::State::Found;
}

DescribedColumn* SourceReader::Find(DescribedTable& table, const std::string& configuredName) {
  if (table.state != DescribedTable::State::Found) return nullptr;
  if (!table.isSheet) {
    const int32_t position =
        validator::FindField(table.searched->GetFields(), validator::LowerCase(configuredName));
    return position < 0 ? nullptr : &table.columns[static_cast<size_t>(position)];
  }
  std::optional<validator::FoundColumn> found =
      validator::FindColumn(*table.searched, configuredName);
  if (!found) return nullptr;
  for (DescribedColumn& column : table.columns) {
    if (column.name == found->name) return &column;
  }
  return nullptr;
}

void SourceReader::CountNullsTogether(DescribedTable& table) {
  table.countedTogether = true;
  std::vector<DescribedColumn*> counted;
  std::vector<validator::NullTest> tests;
  for (DescribedColumn& column : table.columns) {
    const bool asText = column.typeClass == "CHAR";
    if (!column.unconfigurable.empty() || column.holdsNulls[asText ? 1 : 0]) continue;
    counted.push_back(&column);
    tests.push_back({column.name, asText});
  }
  if (counted.size() < 2) return;  // the check's own count costs no more
  try {
    std::shared_ptr<ado::Recordset> row =
        Connected().Execute(validator::NullCountsSql(table.addressedAs, tests, type_));
    const ado::Fields fields = row->GetFields();
    if (row->EOF_() || static_cast<size_t>(fields.Count()) != counted.size()) return;
    for (size_t i = 0; i < counted.size(); ++i) {
      counted[i]->holdsNulls[tests[i].alsoEmptyText ? 1 : 0] =
          fields.Item(static_cast<int32_t>(i)).Value().ToDouble() > 0;
    }
  } catch (const std::exception&) {
    // Each count alone then tells, and fails where the check's would.
  }
}

bool SourceReader::HoldsNulls(DescribedTable& table, DescribedColumn& column, bool asText) {
  if (table.isSheet && !table.hasRows) return false;
  std::optional<bool>& holds = column.holdsNulls[asText ? 1 : 0];
  // A sheet counts from the kinds of its cells, without a pass over them.
  if (!holds && !table.isSheet && !table.countedTogether) CountNullsTogether(table);
  if (!holds) {
    const std::string sql = validator::NullCountSql(table.addressedAs, column.name, asText);
    holds = validator::FirstValue(Connected(), sql).ToDouble() > 0;
  }
  return *holds;
}

}  // namespace zelvik::describe
