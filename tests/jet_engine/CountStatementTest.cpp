// The count statement is read by hand as the pattern it replaced reads it:
// the pattern is the reference here, over written cases and their damage.
#include "platform/ado/jet_engine/CountStatement.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace zelvik::jet {
namespace {

struct Read {
  bool matched = false;
  std::string count, table;
  std::string nullColumn;  // empty without a null test
  bool orEmptyText = false;
  bool operator==(const Read&) const = default;
};

std::string Unquoted(const std::string& written) {
  std::string name;
  for (size_t i = 1; i < written.size(); ++i) {
    if (written[i] == '"') ++i;
    if (i < written.size()) name += written[i];
  }
  return name;
}

Read ByPattern(const std::string& sql) {
  static const std::regex kCount(
      R"(\s*SELECT\s+(COUNT\s*\(\s*\*\s*\))\s+FROM\s+("(?:[^"]|"")+"))"
      R"((?:\s*WHERE\s*("(?:[^"]|"")+")\s*IS\s+NULL(?:\s+OR\s*("(?:[^"]|"")+")\s*=\s*'')?)?)"
      R"(\s*;?\s*)",
      std::regex::icase);
  std::smatch match;
  if (!std::regex_match(sql, match, kCount)) return {};
  const std::string column = Unquoted(match[3]);
  const bool orEmptyText = match[4].matched;
  if (orEmptyText && Unquoted(match[4]) != column) return {};
  return {true, match[1], Unquoted(match[2]), column, orEmptyText};
}

Read ByHand(const std::string& sql) {
  const std::optional<CountStatement> statement = ParseCountStatement(sql);
  if (!statement) return {};
  if (!statement->nullTest) return {true, statement->count, statement->table, "", false};
  return {true, statement->count, statement->table, statement->nullTest->column,
          statement->nullTest->orEmptyText};
}

TEST(CountStatement, ReadsWhatThePatternReads) {
  const std::vector<std::string> cases = {
      R"(SELECT COUNT(*) FROM "Data$")",
      "  select\tcount ( * )\n from  \"My Sheet$\" ; ",
      R"(SELECT COUNT(*) FROM "a""b")",
      R"(SELECT COUNT(*) FROM """")",
      R"(SELECT COUNT(*) FROM "")",
      R"(SELECT COUNT(*) FROM "a"";")",
      R"(SELECT COUNT(*) FROM "a"" ")",
      R"(SELECT COUNT(*) FROM "x" WHERE 1)",
      R"(SELECT COUNT(*) FROM "x";;)",
      R"(SELECT COUNT(col) FROM "x")",
      R"(SELECTCOUNT(*) FROM "x")",
      R"(SELECT COUNT(*)FROM "x")",
      R"(SELECT COUNT(*) FROM"x")",
      R"(SELECT COUNT(*) FROM [x])",
      "SELECT COUNT(*) FROM \"\xE9\xA1\xB5\"",
      "SELECT COUNT(*) FROM \"a\nb\"",
      "",
      R"(SELECT COUNT(*) FROM "Data$" WHERE "col 1" IS NULL)",
      R"(SELECT COUNT(*) FROM "Data$" WHERE "c" IS NULL OR "c" = '')",
      "select count(*) from \"t\"where\"c\"is\tnull or\"c\"='' ;",
      R"(SELECT COUNT(*) FROM "t" WHERE "c" IS NULL OR "d" = '')",
      R"(SELECT COUNT(*) FROM "t" WHERE "c" IS NOT NULL)",
      R"(SELECT COUNT(*) FROM "t" WHERE "c" ISNULL)",
      R"(SELECT COUNT(*) FROM "t" WHERE "c" IS NULLS)",
      R"(SELECT COUNT(*) FROM "t" WHERE "c" IS NULL OR "c" = 'x')",
      R"(SELECT COUNT(*) FROM "t" WHERE "c" IS NULL OR "c" = '' OR "c" = '')",
      R"(SELECT COUNT(*) FROM "t" WHERE "c" IS NULL ORDER BY 1)",
      R"(SELECT COUNT(*) FROM "t" WHERE ("c" IS NULL))",
      R"(SELECT COUNT(*) FROM "t" WHERE [c] IS NULL)",
  };
  for (const std::string& sql : cases) {
    EXPECT_EQ(ByHand(sql), ByPattern(sql)) << sql;
  }
  EXPECT_EQ(ByHand(cases[17]), (Read{true, "COUNT(*)", "Data$", "col 1", false}));
  EXPECT_EQ(ByHand(cases[18]), (Read{true, "COUNT(*)", "Data$", "c", true}));
  EXPECT_EQ(ByHand(cases[19]), (Read{true, "count(*)", "t", "c", true}));
  std::mt19937 random(3);
  const std::string marks = "\"; \t()*xSCNLO=\'\n";
  int matched = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string sql = random() % 2 == 0 ? cases[random() % 3] : cases[17 + random() % 3];
    for (unsigned edits = 1 + random() % 2, e = 0; e < edits; ++e) {
      const size_t at = random() % (sql.size() + 1);
      if (random() % 2 == 0 && at < sql.size()) {
        sql.erase(at, 1);
      } else {
        sql.insert(at, 1, marks[random() % marks.size()]);
      }
    }
    const Read expected = ByPattern(sql);
    matched += expected.matched;
    ASSERT_EQ(ByHand(sql), expected) << sql;
  }
  EXPECT_GT(matched, 100);
}

}  // namespace
}  // namespace zelvik::jet
