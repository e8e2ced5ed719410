#include <functional>
#include <set>
#include <vector>

#include "describe/Describing.h"
#include "validator/ColumnDefinition.h"
#include "validator/Detail.h"
#include "validator/StringFunctions.h"

namespace zelvik::describe {

namespace {

using validator::Quoted;

std::string AttributeOr(const xml::Node& node, const std::string& name, const char* missing) {
  return node.HasAttribute(name) ? node.GetAttribute(name) : missing;
}

bool IsColumnElement(const xml::Node& node) {
  if (node.Type() != xml::NodeType::Element) return false;
  const std::string name = node.NodeName();
  return name == "field" || name == "dimfield";
}

// Whether the configured length passes the check of a database column of
// the class; a length the check cannot convert does not.
bool LengthPasses(const std::string& typeClass, const std::string& length,
                  const DescribedColumn& column) {
  try {
    if (typeClass == "CHAR") return validator::SizeMatches(length, column.definedSize);
    if (typeClass == "DEC") {
      return validator::PrecisionAndScaleMatch(length, column.precision, column.numericScale);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The changes of one fact, planned before any is made: a table whose null
// counts fail half-way keeps its fact as it was.
class FactPlan {
 public:
  FactPlan(SourceReader& reader, DescribedTable& table, ConfigurationEditor& editor,
           const DescribeOptions& options)
      : reader_(reader), table_(table), editor_(editor), options_(options) {}

  void Plan(const xml::Node& fact) {
    std::set<const DescribedColumn*> configured;
    for (const xml::Node& node : fact.ChildNodes()) {
      if (!IsColumnElement(node)) continue;
      const bool notTaken =
          node.HasAttribute("caltype") && node.GetAttribute("caltype") == "NOTAKE";
      if (!node.HasAttribute("outersource")) {
        if (!notTaken) {
          left_.push_back({table_.name, "", "a field without outersource is kept as it is"});
        }
        continue;
      }
      const std::string name = node.GetAttribute("outersource");
      DescribedColumn* column = reader_.Find(table_, name);
      if (column != nullptr) configured.insert(column);
      // Fields the check does not take are kept untouched.
      if (notTaken) continue;
      ++columns_;
      if (!node.HasAttribute("caltype")) Set(node, name, "caltype", "");
      if (column == nullptr) {
        Change(name, "field removed", node.NodeName(), "");
        edits_.push_back([node] { ConfigurationEditor::Remove(node); });
        --columns_;
      } else if (!column->unconfigurable.empty()) {
        Change(name, "field left out", node.NodeName(), column->unconfigurable);
        const std::string text = "left out: column " + Quoted(column->name) + ": " +
                                 column->unconfigurable + ": " + node.Markup();
        edits_.push_back([this, node, text] { editor_.ReplaceWithComment(node, text); });
        --columns_;
      } else {
        PlanColumn(node, name, *column);
      }
    }
    for (DescribedColumn& column : table_.columns) {
      if (!column.unconfigurable.empty() || configured.contains(&column)) continue;
      const std::string isnull =
          NullRule(reader_, table_, column, column.typeClass, options_.allowNulls);
      Change(column.name, "field added", "",
             column.typeClass + (column.length.empty() ? "" : " " + column.length) + ", isnull " +
                 isnull);
      edits_.push_back([this, fact, &column, isnull] {
        xml::Node field = editor_.AppendElement(fact, "field");
        editor_.SetAttribute(field, "caltype", "");
        editor_.SetAttribute(field, "outersource", column.name);
        editor_.SetAttribute(field, "sourcetype", column.typeClass);
        editor_.SetAttribute(field, "isnull", isnull);
        editor_.SetAttribute(field, "length", column.length);
      });
      ++columns_;
    }
  }

  void Apply(DescribeReport& report) {
    for (const auto& edit : edits_) edit();
    report.changes.insert(report.changes.end(), changes_.begin(), changes_.end());
    report.leftOut.insert(report.leftOut.end(), left_.begin(), left_.end());
    report.columns += columns_;
  }

 private:
  void PlanColumn(const xml::Node& node, const std::string& name, DescribedColumn& column) {
    const std::string sourcetype = AttributeOr(node, "sourcetype", "");
    const std::string length = AttributeOr(node, "length", "");
    std::string typeClass = validator::UpperCase(sourcetype);
    if (!table_.isSheet) {
      if (typeClass != column.typeClass) {
        typeClass = column.typeClass;
        Set(node, name, "sourcetype", typeClass);
      }
      if (!LengthPasses(typeClass, length, column)) Set(node, name, "length", column.length);
    } else if (table_.hasRows && validator::LowerCase(typeClass) != "char" &&
               typeClass != column.typeClass) {
      typeClass = column.typeClass;
      Set(node, name, "sourcetype", typeClass);
    }
    if (!node.HasAttribute("sourcetype") && typeClass.empty()) {
      Set(node, name, "sourcetype", column.typeClass);
    }
    if (!node.HasAttribute("length")) Set(node, name, "length", column.length);
    // Only ever loosened: a rule that allows nulls is the load's to keep.
    const std::string isnull = AttributeOr(node, "isnull", "");
    const bool forbids = validator::UpperCase(isnull) == "0";
    if (!node.HasAttribute("isnull")) {
      Set(node, name, "isnull", NullRule(reader_, table_, column, typeClass, options_.allowNulls));
    } else if (forbids && NullRule(reader_, table_, column, typeClass, false) == "1") {
      Set(node, name, "isnull", "1");
    }
  }

  void Set(const xml::Node& node, const std::string& field, const std::string& attribute,
           const std::string& value) {
    Change(field, attribute, AttributeOr(node, attribute, "(none)"), value);
    edits_.push_back(
        [this, node, attribute, value] { editor_.SetAttribute(node, attribute, value); });
  }

  void Change(const std::string& field, const std::string& what, const std::string& from,
              const std::string& to) {
    changes_.push_back({table_.name, field, what, from, to});
  }

  SourceReader& reader_;
  DescribedTable& table_;
  ConfigurationEditor& editor_;
  const DescribeOptions& options_;
  std::vector<std::function<void()>> edits_;
  std::vector<ConfigurationChange> changes_;
  std::vector<LeftOut> left_;
  size_t columns_ = 0;
};

}  // namespace

void UpdateFacts(SourceReader& reader, const DescribeOptions& options, ConfigurationEditor& editor,
                 DescribeReport& report) {
  const std::vector<xml::Node> facts = editor.Facts();
  for (size_t index = 0; index < facts.size(); ++index) {
    const xml::Node& fact = facts[index];
    if (!fact.HasAttribute("OuterSourcetable")) {
      report.leftOut.push_back({"", "", "a fact without OuterSourcetable is kept as it is"});
      continue;
    }
    const std::string name = fact.GetAttribute("OuterSourcetable");
    SourceReader::Step(name, index, facts.size());
    DescribedTable table = reader.Read(name);
    if (table.state == DescribedTable::State::Missing && !options.keepMissing) {
      report.changes.push_back({name, "", "fact removed", table.reason, ""});
      ConfigurationEditor::Remove(fact);
      continue;
    }
    if (table.state == DescribedTable::State::Found) {
      FactPlan plan(reader, table, editor, options);
      try {
        plan.Plan(fact);
        plan.Apply(report);
        ++report.tables;
        continue;
      } catch (const std::exception& failure) {
        table.state = DescribedTable::State::Unreadable;
        table.reason = std::string("counting its nulls failed: ") + failure.what();
      }
    }
    if (table.state == DescribedTable::State::Missing) {
      ++report.tables;  // kept as asked
      continue;
    }
    report.leftOut.push_back({name, "", TableWord(table) + " is kept as it is: " + table.reason});
    if (table.state == DescribedTable::State::Unreadable) report.complete = false;
    ++report.tables;
  }
}

}  // namespace zelvik::describe
