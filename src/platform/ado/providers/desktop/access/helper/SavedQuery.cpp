#include "platform/ado/providers/desktop/access/helper/SavedQuery.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/ado/providers/desktop/access/helper/JetExpression.h"
#include "platform/text/LetterCase.h"
#include "platform/text/SqlText.h"

namespace zelvik::ado::mdb {
namespace {

enum Attribute {
  kKind = 1,
  kParameter = 2,
  kFlags = 3,
  kExternal = 4,
  kInput = 5,
  kOutput = 6,
  kJoin = 7,
  kWhere = 8,
  kGroupBy = 9,
  kHaving = 10,
  kOrderBy = 11,
};

enum Flags : int64_t {
  kAllFields = 1,
  kDistinct = 2,
  kDistinctRow = 8,
  kTop = 16,
  kPercent = 32,
};

constexpr int64_t kSelectKind = 1;

std::string Text(const std::optional<std::string>& value) { return value.value_or(""); }

std::string Expression(const QueryDefinitionRow& row) {
  if (Text(row.expression).empty()) throw Untranslatable("a clause without an expression");
  return TranslateJetExpression(*row.expression).sql;
}

std::string KindReason(int64_t kind) {
  switch (kind) {
    case 2:
      return "it is a make-table query, which returns no rows";
    case 3:
      return "it is an append query, which returns no rows";
    case 4:
      return "it is an update query, which returns no rows";
    case 5:
      return "it is a delete query, which returns no rows";
    case 6:
      return "it is a crosstab query, whose fields come from its data";
    case 9:
      return "it is a union query";
    default:
      return "it is a query of kind " + std::to_string(kind) + ", not a select query";
  }
}

// The FROM clause: the inputs with their aliases, joined as the stored
// joins say; inputs that no join names are crossed with the rest.
class FromClause {
 public:
  void AddInput(const QueryDefinitionRow& row) {
    std::string item;
    const std::string name = Text(row.name1);
    const std::string alias = Text(row.name2);
    if (!name.empty()) {
      item = text::BracketedName(name);
    } else if (!Text(row.expression).empty()) {
      item = TranslateJetExpression("(" + *row.expression + ")").sql;
    } else {
      throw Untranslatable("an input without a name");
    }
    if (!alias.empty()) item += " AS " + text::BracketedName(alias);
    const std::string key = text::Uppered(alias.empty() ? name : alias);
    if (!items_.emplace(key, item).second) throw Untranslatable("two inputs named " + key);
    order_.push_back(key);
  }

  void AddJoin(const QueryDefinitionRow& row) { joins_.push_back(row); }

  // Joins go in their stored order; an inner join between inputs that
  // are joined already becomes a condition.
  std::string Sql(std::vector<std::string>& conditions) {
    for (const QueryDefinitionRow& join : joins_) Place(join, conditions);
    std::vector<std::string> parts;
    for (const Group& group : groups_) {
      if (!group.text.empty()) parts.push_back(group.text);
    }
    for (const std::string& key : order_) {
      if (GroupOf(key) == nullptr) parts.push_back(items_.at(key));
    }
    if (parts.empty()) throw Untranslatable("it reads no table or query");
    std::string from;
    for (const std::string& part : parts) from += (from.empty() ? "" : ", ") + part;
    return from;
  }

 private:
  struct Group {
    std::string text;
    std::set<std::string> keys;
  };

  const std::string& Item(const std::string& key) const {
    const auto found = items_.find(key);
    if (found == items_.end()) throw Untranslatable("a join names the unknown input " + key);
    return found->second;
  }

  Group* GroupOf(const std::string& key) {
    for (Group& group : groups_) {
      if (group.keys.count(key) != 0) return &group;
    }
    return nullptr;
  }

  void Place(const QueryDefinitionRow& join, std::vector<std::string>& conditions) {
    const std::string left = text::Uppered(Text(join.name1));
    const std::string right = text::Uppered(Text(join.name2));
    static const char* const kKinds[] = {"", " INNER JOIN ", " LEFT JOIN ", " RIGHT JOIN "};
    if (join.flag < 1 || join.flag > 3) {
      throw Untranslatable("a join of kind " + std::to_string(join.flag));
    }
    const std::string condition = Expression(join);
    Group* leftGroup = GroupOf(left);
    Group* rightGroup = GroupOf(right);
    if (leftGroup == nullptr && rightGroup == nullptr) {
      groups_.push_back(
          {Item(left) + kKinds[join.flag] + Item(right) + " ON " + condition, {left, right}});
      return;
    }
    if (leftGroup != nullptr && rightGroup != nullptr) {
      if (join.flag != 1) throw Untranslatable("an outer join between inputs joined already");
      if (leftGroup != rightGroup) {
        leftGroup->text += ", " + rightGroup->text;
        leftGroup->keys.insert(rightGroup->keys.begin(), rightGroup->keys.end());
        rightGroup->text.clear();
        rightGroup->keys.clear();
      }
      conditions.push_back(condition);
      return;
    }
    if (leftGroup != nullptr) {
      leftGroup->text += kKinds[join.flag] + Item(right) + " ON " + condition;
      leftGroup->keys.insert(right);
    } else {
      // The side that an outer join keeps stays the same when the order turns.
      const int64_t turned = join.flag == 2 ? 3 : join.flag == 3 ? 2 : 1;
      rightGroup->text += kKinds[turned] + Item(left) + " ON " + condition;
      rightGroup->keys.insert(left);
    }
  }

  std::vector<Group> groups_;
  std::map<std::string, std::string> items_;
  std::vector<std::string> order_;
  std::vector<QueryDefinitionRow> joins_;
};

// The output fields with the names Jet gives them: the alias, else the
// field's own name (qualified when two fields share it), else Expr1000...
std::string OutputList(const std::vector<const QueryDefinitionRow*>& outputs, bool allFields) {
  struct Output {
    std::string sql;
    std::string name;  // empty for table.*
    std::vector<std::string> parts;
  };
  std::vector<Output> list;
  std::map<std::string, int> uses;
  int unnamed = 1000;
  for (const QueryDefinitionRow* row : outputs) {
    if (Text(row->expression).empty()) throw Untranslatable("an output field without expression");
    TranslatedExpression field = TranslateJetExpression(*row->expression);
    Output output{field.sql, Text(row->name1), field.nameParts};
    if (output.name.empty() && !field.sql.ends_with("*")) {
      output.name =
          field.nameParts.empty() ? "Expr" + std::to_string(unnamed++) : field.nameParts.back();
    }
    if (!output.name.empty()) ++uses[text::Uppered(output.name)];
    list.push_back(std::move(output));
  }
  std::string sql = allFields || list.empty() ? "*" : "";
  for (const Output& output : list) {
    std::string name = output.name;
    if (Text(outputs[&output - list.data()]->name1).empty() && output.parts.size() >= 2 &&
        uses[text::Uppered(name)] > 1) {
      name = output.parts[output.parts.size() - 2] + "." + name;
    }
    sql += (sql.empty() ? "" : ", ") + output.sql;
    if (!name.empty()) sql += " AS " + text::BracketedName(name);
  }
  return sql;
}

// DISTINCTROW keeps one row for each distinct row of the inputs whose
// fields the query shows: when it shows fields of some inputs only,
// distinct output rows come closest; when it shows all, it changes nothing.
bool OutputsLeaveOutAnInput(const std::vector<QueryDefinitionRow>& rows) {
  std::set<std::string> inputs;
  std::set<std::string> shown;
  for (const QueryDefinitionRow& row : rows) {
    if (row.attribute == kInput)
      inputs.insert(text::Uppered(Text(row.name2).empty() ? Text(row.name1) : Text(row.name2)));
    if (row.attribute != kOutput) continue;
    const std::vector<std::string> parts = TranslateJetExpression(Text(row.expression)).nameParts;
    if (parts.size() < 2) return false;  // an expression or a bare name: the input is unknown
    shown.insert(text::Uppered(parts[parts.size() - 2]));
  }
  return inputs.size() > 1 && shown.size() < inputs.size();
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

}  // namespace

std::vector<std::string> QueryInputs(const std::vector<QueryDefinitionRow>& rows) {
  std::vector<std::string> inputs;
  for (const QueryDefinitionRow& row : rows) {
    if (row.attribute == kInput && !Text(row.name1).empty()) inputs.push_back(*row.name1);
  }
  return inputs;
}

// The tables that a query joins are read once each into the engine's own
// storage, where it can index them: the tables cannot seek, and a join
// over them would otherwise read the inner table again for every row.
std::string MaterializedTables(const std::vector<QueryDefinitionRow>& rows,
                               const std::function<bool(const std::string&)>& isQuery) {
  std::vector<std::string> tables;
  size_t inputs = 0;
  for (const QueryDefinitionRow& row : rows) {
    if (row.attribute != kInput) continue;
    ++inputs;
    const std::string name = Text(row.name1);
    if (name.empty() || isQuery(name)) continue;
    const bool seen = std::any_of(tables.begin(), tables.end(), [&](const std::string& t) {
      return text::Uppered(t) == text::Uppered(name);
    });
    if (!seen) tables.push_back(name);
  }
  if (inputs < 2 || tables.empty()) return "";
  std::string with = "WITH ";
  for (const std::string& table : tables) {
    if (with.size() > 5) with += ", ";
    with += text::BracketedName(table) + " AS MATERIALIZED (SELECT * FROM main." +
            text::BracketedName(table) + ")";
  }
  return with + " ";
}

std::string SavedSelectSql(const std::vector<QueryDefinitionRow>& rows,
                           const std::function<bool(const std::string&)>& isQuery) {
  int64_t kind = kSelectKind;  // a select query may store no kind at all
  int64_t flags = 0;
  std::string top;
  std::vector<std::string> parameters;
  FromClause from;
  std::vector<const QueryDefinitionRow*> outputs;
  std::vector<std::string> where, groupBy, having, orderBy;
  for (const QueryDefinitionRow& row : rows) {
    if (row.attribute == kKind) kind = row.flag;
    if (row.attribute == kParameter) parameters.push_back(text::BracketedName(Text(row.name1)));
  }
  if (kind != kSelectKind) throw Untranslatable(KindReason(kind));
  // Jet asks for every parameter's value before it runs the query.
  if (!parameters.empty()) {
    throw Untranslatable("it asks for the parameters " + Joined(parameters, ", "));
  }
  for (const QueryDefinitionRow& row : rows) {
    switch (row.attribute) {
      case kFlags:
        flags = row.flag;
        top = Text(row.name1);
        break;
      case kExternal:
        throw Untranslatable("it reads from another database (" + Text(row.name1) + ")");
      case kInput:
        from.AddInput(row);
        break;
      case kOutput:
        outputs.push_back(&row);
        break;
      case kJoin:
        from.AddJoin(row);
        break;
      case kWhere:
        where.push_back(Expression(row));
        break;
      case kGroupBy:
        groupBy.push_back(Expression(row));
        break;
      case kHaving:
        having.push_back(Expression(row));
        break;
      case kOrderBy:
        orderBy.push_back(Expression(row) + (text::Uppered(Text(row.name1)) == "D" ? " DESC" : ""));
        break;
      default:
        break;  // the start and end marks
    }
  }
  std::string sql = MaterializedTables(rows, isQuery) + "SELECT ";
  if ((flags & kDistinct) || ((flags & kDistinctRow) && OutputsLeaveOutAnInput(rows))) {
    sql += "DISTINCT ";
  }
  if (flags & kTop) {
    if (flags & kPercent) throw Untranslatable("TOP " + top + " PERCENT has no translation");
    if (top.empty() || !std::all_of(top.begin(), top.end(), ::isdigit)) {
      throw Untranslatable("TOP without a number of rows");
    }
    sql += "TOP " + top + " ";
  }
  sql += OutputList(outputs, (flags & kAllFields) != 0);
  std::vector<std::string> conditions = where;
  sql += " FROM " + from.Sql(conditions);
  if (!conditions.empty()) sql += " WHERE " + Joined(conditions, " AND ");
  if (!groupBy.empty()) sql += " GROUP BY " + Joined(groupBy, ", ");
  if (!having.empty()) sql += " HAVING " + Joined(having, " AND ");
  if (!orderBy.empty()) sql += " ORDER BY " + Joined(orderBy, ", ");
  return sql;
}

}  // namespace zelvik::ado::mdb
