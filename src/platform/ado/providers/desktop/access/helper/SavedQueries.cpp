#include "platform/ado/providers/desktop/access/helper/SavedQueries.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/ado/providers/desktop/access/helper/JetExpression.h"
#include "platform/ado/providers/desktop/access/helper/SavedQuery.h"
#include "platform/ado/providers/desktop/access/helper/TextDecoder.h"
#include "zelvik/Error.h"

namespace zelvik::ado::mdb {
namespace {

struct StoredRow {
  std::string order;  // the sort key a row may carry
  QueryDefinitionRow row;
};

std::optional<std::string> TextOf(const jet::Cell& cell) {
  if (cell.kind == jet::Cell::Kind::Null) return std::nullopt;
  return std::string(cell.bytes);
}

int64_t IntegerOf(const jet::Cell& cell) {
  return cell.kind == jet::Cell::Kind::Integer ? cell.integer : 0;
}

std::map<int64_t, std::vector<StoredRow>> ReadDefinitions(const jet::Table& table) {
  const auto& columns = table.Columns();
  auto position = [&](const char* name) {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (g_ascii_strcasecmp(columns[i].name.c_str(), name) == 0) return static_cast<int>(i);
    }
    throw Untranslatable(std::string("MSysQueries has no column ") + name);
  };
  const int objectId = position("ObjectId");
  const int attribute = position("Attribute");
  const int order = position("Order");
  const int name1 = position("Name1");
  const int name2 = position("Name2");
  const int expression = position("Expression");
  const int flag = position("Flag");
  std::map<int64_t, std::vector<StoredRow>> definitions;
  auto cursor = table.Scan({objectId, attribute, order, name1, name2, expression, flag});
  while (cursor->Next()) {
    StoredRow stored;
    stored.order = TextOf(cursor->Value(order)).value_or("");
    stored.row.attribute = static_cast<int>(IntegerOf(cursor->Value(attribute)));
    stored.row.name1 = TextOf(cursor->Value(name1));
    stored.row.name2 = TextOf(cursor->Value(name2));
    stored.row.expression = TextOf(cursor->Value(expression));
    stored.row.flag = IntegerOf(cursor->Value(flag));
    definitions[IntegerOf(cursor->Value(objectId))].push_back(std::move(stored));
  }
  return definitions;
}

std::vector<QueryDefinitionRow> InStoredOrder(std::vector<StoredRow> stored) {
  std::stable_sort(stored.begin(), stored.end(),
                   [](const StoredRow& a, const StoredRow& b) { return a.order < b.order; });
  std::vector<QueryDefinitionRow> rows;
  for (StoredRow& s : stored) rows.push_back(std::move(s.row));
  return rows;
}

}  // namespace

std::vector<UnreadableQuery> AddSavedQueries(jet::JetDatabase& engine,
                                             const jet::Table* definitions,
                                             const std::vector<SavedQueryName>& queries) {
  std::map<std::string, UnreadableQuery> unreadable;  // by folded name
  std::map<int64_t, std::vector<StoredRow>> stored;
  std::string missing;
  try {
    if (definitions == nullptr) throw Untranslatable("the file has no MSysQueries table");
    stored = ReadDefinitions(*definitions);
  } catch (const Untranslatable& e) {
    missing = e.what();
  } catch (const Error& e) {
    missing = "its definition cannot be read (" + e.Description() + ")";
  }
  struct Readable {
    const SavedQueryName* query;
    std::string sql;
    std::vector<std::string> inputs;
  };
  std::vector<Readable> readable;
  std::set<std::string> names;
  for (const SavedQueryName& query : queries) names.insert(CaseFolded(query.name));
  const auto isQuery = [&](const std::string& name) { return names.count(CaseFolded(name)) != 0; };
  for (const SavedQueryName& query : queries) {
    try {
      if (!missing.empty()) throw Untranslatable(missing);
      const auto found = stored.find(query.id);
      if (found == stored.end()) throw Untranslatable("its definition is missing");
      const std::vector<QueryDefinitionRow> rows = InStoredOrder(found->second);
      readable.push_back({&query, SavedSelectSql(rows, isQuery), QueryInputs(rows)});
    } catch (const Untranslatable& e) {
      unreadable[CaseFolded(query.name)] = {query.name, e.what()};
    }
  }
  // A query on a query that cannot be read cannot be read either.
  for (bool changed = true; changed;) {
    changed = false;
    for (auto it = readable.begin(); it != readable.end();) {
      const UnreadableQuery* blocked = nullptr;
      for (const std::string& input : it->inputs) {
        const auto found = unreadable.find(CaseFolded(input));
        if (found != unreadable.end()) blocked = &found->second;
      }
      if (blocked == nullptr) {
        ++it;
        continue;
      }
      unreadable[CaseFolded(it->query->name)] = {
          it->query->name,
          "it reads the query '" + blocked->name + "', which cannot be read: " + blocked->reason};
      it = readable.erase(it);
      changed = true;
    }
  }
  for (const Readable& query : readable) {
    try {
      engine.AddView(query.query->name, query.sql);
    } catch (const Error& e) {
      unreadable[CaseFolded(query.query->name)] = {query.query->name, e.Description()};
    }
  }
  std::vector<UnreadableQuery> list;
  for (auto& [key, query] : unreadable) list.push_back(std::move(query));
  return list;
}

}  // namespace zelvik::ado::mdb
