#include "ProbeSource.h"

#include <memory>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/text/SqlText.h"
#include "zelvik/Error.h"

namespace zelvik::fuzz {
namespace {

// Reading every value makes a reader convert what it holds.
void ReadAll(ado::Recordset& rows) {
  ado::Fields fields = rows.GetFields();
  for (; !rows.EOF_(); rows.MoveNext()) {
    for (int32_t i = 0; i < fields.Count(); ++i) (void)fields.Item(i).Value().ToText();
  }
}

std::vector<std::string> Column(ado::Recordset& rows, const std::string& name) {
  std::vector<std::string> values;
  for (; !rows.EOF_(); rows.MoveNext()) {
    values.push_back(rows.GetFields().Item(name).Value().ToText());
  }
  return values;
}

// A statement the source refuses (a type mismatch, say) is an answer too.
void Run(ado::Connection& connection, const std::string& sql) {
  try {
    ReadAll(*connection.Execute(sql));
  } catch (const Error&) {
  }
}

std::string NullCount(const std::string& table, const std::string& column) {
  return "SELECT COUNT(*) FROM " + table + " WHERE " + column + " IS NULL";
}

void ProbeTable(ado::Connection& connection, const std::string& table) {
  std::string name = text::BracketedName(table);
  auto columns = connection.OpenSchema(ado::adSchemaColumns,
                                       {Variant(), Variant(), Variant(table), Variant()});
  std::vector<std::string> columnNames = Column(*columns, "COLUMN_NAME");
  Run(connection, "SELECT COUNT(*) FROM " + name);
  Run(connection, "SELECT TOP 1 * FROM " + name);
  for (const std::string& column : columnNames) {
    std::string field = text::BracketedName(column);
    std::string isNull = NullCount(name, field);
    Run(connection, isNull);
    isNull += " OR " + field;
    Run(connection, isNull + " = ''");
  }
}

}  // namespace

void ProbeSource(const std::string& connectionString) {
  ado::Connection connection;
  connection.SetCursorLocation(ado::adUseClient);
  try {
    connection.Open(connectionString);
    auto tables = connection.OpenSchema(ado::adSchemaTables);
    for (const std::string& table : Column(*tables, "TABLE_NAME")) {
      try {
        ProbeTable(connection, table);
      } catch (const Error&) {
        // A table the source cannot read says nothing about the others.
      }
    }
  } catch (const Error&) {
    // Refusing a damaged source is the expected answer.
  }
}

}  // namespace zelvik::fuzz
