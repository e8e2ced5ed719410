#include "platform/ado/providers/desktop/sqlite_file/TextComparison.h"

#include <gtest/gtest.h>

namespace zelvik::ado::sqlite {
namespace {

TEST(CompareTextIgnoringCase, MarksTextLiteralsAndParametersOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT * FROM t WHERE c = 'A'", "SELECT * FROM t WHERE c = 'A' COLLATE NOCASE"},
      {"WHERE c = 'it''s' OR d = ?", "WHERE c = 'it''s' COLLATE NOCASE OR d = ? COLLATE NOCASE"},
      {"WHERE c = ?12", "WHERE c = ?12 COLLATE NOCASE"},
      {"SELECT \"it's\" FROM \"a\"\"'b\"", "SELECT \"it's\" FROM \"a\"\"'b\""},
      {"SELECT [x'y] FROM t -- it's\n WHERE a = 1", "SELECT [x'y] FROM t -- it's\n WHERE a = 1"},
      {"SELECT /* '?' */ 1", "SELECT /* '?' */ 1"},
  };
  for (const auto& [sql, expected] : cases)
    EXPECT_EQ(CompareTextIgnoringCase(sql), expected) << sql;
}

}  // namespace
}  // namespace zelvik::ado::sqlite
