#include <set>
#include <vector>

#include "describe/Describing.h"
#include "validator/Detail.h"
#include "validator/StringFunctions.h"

namespace zelvik::describe {

std::string TableWord(const DescribedTable& table) {
  return (table.isSheet ? "sheet " : "table ") + validator::Quoted(table.name);
}

std::string NullRule(SourceReader& reader, DescribedTable& table, DescribedColumn& column,
                     const std::string& typeClass, bool allowNulls) {
  if (allowNulls) return "1";
  // A sheet's check counts empty texts where the class is char in any letter case.
  const bool asText = validator::UpperCase(typeClass) == "CHAR";
  return reader.HoldsNulls(table, column, asText) ? "1" : "0";
}

namespace {

struct PlannedField {
  const DescribedColumn* column;
  std::string isnull;
};

// Every null count is made before anything is written, so that a table
// whose reading fails half-way leaves nothing behind but its comment.
std::vector<PlannedField> PlanFields(SourceReader& reader, DescribedTable& table, bool allowNulls) {
  std::vector<PlannedField> fields;
  for (DescribedColumn& column : table.columns) {
    std::string isnull;
    if (column.unconfigurable.empty()) {
      isnull = NullRule(reader, table, column, column.typeClass, allowNulls);
    }
    fields.push_back({&column, isnull});
  }
  return fields;
}

}  // namespace

void WriteFacts(SourceReader& reader, const DescribeOptions& options, ConfigurationEditor& editor,
                DescribeReport& report) {
  const std::vector<std::string> names =
      options.tables.empty() ? reader.TableNames() : options.tables;
  const xml::Node facts = editor.FactsParent();
  std::set<std::string> sheetsWritten;
  for (size_t index = 0; index < names.size(); ++index) {
    SourceReader::Step(names[index], index, names.size());
    DescribedTable table = reader.Read(names[index]);
    std::vector<PlannedField> fields;
    if (table.state == DescribedTable::State::Found && table.isSheet &&
        !sheetsWritten.insert(table.addressedAs).second) {
      table.state = DescribedTable::State::Unconfigurable;
      table.reason = "the check takes the sheet " + validator::Quoted(table.addressedAs) +
                     " for its name, which is written already";
    }
    if (table.state == DescribedTable::State::Found) {
      try {
        fields = PlanFields(reader, table, options.allowNulls);
      } catch (const std::exception& failure) {
        table.state = DescribedTable::State::Unreadable;
        table.reason = std::string("counting its nulls failed: ") + failure.what();
      }
    }
    if (table.state != DescribedTable::State::Found) {
      editor.AppendComment(facts, "left out: " + TableWord(table) + ": " + table.reason);
      report.leftOut.push_back({table.name, "", table.reason});
      if (table.state == DescribedTable::State::Unreadable) report.complete = false;
      continue;
    }
    xml::Node fact = editor.AppendElement(facts, "fact");
    editor.SetAttribute(fact, "OuterSourcetable", table.name);
    ++report.tables;
    for (const PlannedField& planned : fields) {
      const DescribedColumn& column = *planned.column;
      if (!column.unconfigurable.empty()) {
        editor.AppendComment(fact, "left out: column " + validator::Quoted(column.name) + ": " +
                                       column.unconfigurable);
        report.leftOut.push_back({table.name, column.name, column.unconfigurable});
        continue;
      }
      xml::Node field = editor.AppendElement(fact, "field");
      editor.SetAttribute(field, "caltype", "");
      editor.SetAttribute(field, "outersource", column.name);
      editor.SetAttribute(field, "sourcetype", column.typeClass);
      editor.SetAttribute(field, "isnull", planned.isnull);
      editor.SetAttribute(field, "length", column.length);
      ++report.columns;
    }
  }
}

}  // namespace zelvik::describe
