#include <gtest/gtest.h>

#include <algorithm>

#include "jet_engine/MemoryTable.h"
#include "platform/ado/jet_engine/JetDatabase.h"

namespace zelvik::jet {
namespace {

using test::IntegerColumn;
using test::MemoryTable;
using test::TextColumn;
using Value = MemoryTable::Value;

int64_t Count(JetDatabase& db, const std::string& sql, const std::vector<Variant>& parameters) {
  return db.Execute(sql, parameters).rows.at(0).at(0).ToInt64();
}

std::vector<std::vector<Value>> Rows() {
  const Value none = std::monostate{};
  return {{std::string("Ann"), int64_t{1}},
          {std::string(""), none},
          {none, int64_t{3}},
          {std::string("ANN"), none},
          {std::string("5"), int64_t{5}},
          {std::string("ab  "), int64_t{6}},
          {std::string("x\0y", 3), none},
          {none, none},
          {std::string("Bob"), int64_t{9}},
          {std::string(""), int64_t{10}},
          {std::string("ann "), int64_t{11}}};
}

std::shared_ptr<MemoryTable> People(const std::string& name, bool honoursFilters) {
  return std::make_shared<MemoryTable>(
      name, std::vector<ado::ColumnInfo>{TextColumn("Name"), IntegerColumn("Age")}, Rows(),
      honoursFilters);
}

TEST(ScanFilter, NullOrEmptyTextCountRunsAsTwoFilteredScans) {
  JetDatabase db("Test");
  auto people = People("People", true);
  db.AddTable(people);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [People] WHERE [Name] IS NULL OR [Name] = ''", {}), 4);
  ASSERT_EQ(people->Filters().size(), 2u);
  std::vector<std::pair<ScanFilter::Test, std::string>> tests;
  for (const ScanFilter& filter : people->Filters()) {
    ASSERT_EQ(filter.conditions.size(), 1u);
    EXPECT_EQ(filter.conditions[0].column, 0);
    tests.emplace_back(filter.conditions[0].test, filter.conditions[0].text);
  }
  std::sort(tests.begin(), tests.end());
  EXPECT_EQ(tests, (std::vector<std::pair<ScanFilter::Test, std::string>>{
                       {ScanFilter::Test::IsNull, ""}, {ScanFilter::Test::EqualsText, ""}}));
}

// The same queries over a table that skips every row its filters allow and
// over one that ignores them: the engine's own checks make both agree.
TEST(ScanFilter, FilteredScansFindWhatFullScansFind) {
  JetDatabase db("Test");
  db.AddTable(People("Skipping", true));
  db.AddTable(People("Full", false));
  db.AddTable(People("Other", true));
  struct Case {
    std::string where;
    std::vector<Variant> parameters;
  };
  const Case cases[] = {
      {"Name IS NULL", {}},
      {"Name IS NOT NULL", {}},
      {"Age IS NULL AND Name IS NOT NULL", {}},
      {"Name = 'ann'", {}},
      {"Name = ?", {Variant("aNN")}},
      {"Name = ?", {Variant(int32_t{5})}},
      {"Name = 5", {}},
      {"Name = ?", {Variant(std::string("x\0z", 3))}},
      {"Name = 'ab' COLLATE RTRIM", {}},
      {"Name = 'ann' OR Name IS NOT NULL", {}},
      {"Name IS NULL OR Name = '' OR Name = 'bob'", {}},
      {"Name = '' AND Age IS NULL", {}},
      {"Name IN ('ann', 'bob', '')", {}},
      {"Name = (SELECT MAX(o.Name) FROM Other o WHERE o.Name = 'ANN')", {}},
  };
  for (const Case& c : cases) {
    const int64_t full = Count(db, "SELECT COUNT(*) FROM Full WHERE " + c.where, c.parameters);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Skipping WHERE " + c.where, c.parameters), full)
        << c.where;
  }
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM Skipping a, Other b WHERE a.Name = b.Name", {}),
            Count(db, "SELECT COUNT(*) FROM Full a, Other b WHERE a.Name = b.Name", {}));
}

}  // namespace
}  // namespace zelvik::jet
