// The count statement is read by hand as the pattern it replaced reads it:
// the pattern is the reference here, over written cases and their damage.
#include "platform/jet/CountStatement.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace zelvik::jet {
namespace {

// The common result of both readers. A refused statement leaves both texts empty, so two refusals
// compare equal.
struct Read {
  bool matched = false;
  std::string count, table;
  bool operator==(const Read&) const = default;
};

Read ByPattern(const std::string& sql) {
  // The name needs at least one character between its quotes: "" is refused, while """" is a name
  // made of one quote.
  static const std::regex kCountAll(
      R"(\s*SELECT\s+(COUNT\s*\(\s*\*\s*\))\s+FROM\s+("(?:[^"]|"")+")\s*;?\s*)", std::regex::icase);
  std::smatch match;
  if (!std::regex_match(sql, match, kCountAll)) return {};
  const std::string written = match[2];
  std::string name;
  // Starts after the opening quote. At a quote it steps on and takes the next character: "a""b"
  // gives a"b. After the closing quote the index is past the end and nothing is added.
  for (size_t i = 1; i < written.size(); ++i) {
    if (written[i] == '"') ++i;
    if (i < written.size()) name += written[i];
  }
  return {true, match[1], name};
}

Read ByHand(const std::string& sql) {
  const std::optional<CountStatement> statement = ParseCountStatement(sql);
  if (!statement) return {};
  return {true, statement->count, statement->table};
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
  };
  for (const std::string& sql : cases) {
    EXPECT_EQ(ByHand(sql), ByPattern(sql)) << sql;
  }
  // A fixed seed, so a failure comes back on the next run.
  std::mt19937 random(3);
  const std::string marks = "\"; \t()*xSC\n";
  int matched = 0;
  for (int i = 0; i < 5000; ++i) {
    // Damage starts from the first three cases, which are valid, so that one or two edits often
    // leave a statement that still matches.
    std::string sql = cases[random() % 3];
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
  // Without enough matches the loop would mainly compare refusals with refusals.
  EXPECT_GT(matched, 100);
}

}  // namespace
}  // namespace zelvik::jet
