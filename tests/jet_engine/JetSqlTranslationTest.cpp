#include <gtest/gtest.h>

#include "platform/ado/jet_engine/JetDatabase.h"

namespace zelvik::jet {
namespace {

struct TranslationCase {
  const char* jet;
  const char* sqlite;
};

class TranslateJetSqlTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslateJetSqlTest, TurnsTopIntoLimit) {
  EXPECT_EQ(TranslateJetSql(GetParam().jet), GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateJetSqlTest,
    ::testing::Values(
        TranslationCase{"SELECT TOP 1 * FROM [t]", "SELECT * FROM \"t\" LIMIT 1"},
        TranslationCase{"select top 10 a, b from t order by a",
                        "select a, b from t order by a LIMIT 10"},
        TranslationCase{"SELECT DISTINCT TOP 3 a FROM t", "SELECT DISTINCT a FROM t LIMIT 3"},
        TranslationCase{"SELECT TOP 1 * FROM t;", "SELECT * FROM t LIMIT 1;"},
        TranslationCase{"SELECT TOP 1 * FROM t  \n", "SELECT * FROM t LIMIT 1  \n"},
        TranslationCase{"SELECT TOP 1 * FROM t -- note", "SELECT * FROM t LIMIT 1 -- note"},
        TranslationCase{"SELECT * FROM (SELECT TOP 2 a FROM t) AS x",
                        "SELECT * FROM (SELECT a FROM t LIMIT 2) AS x"},
        TranslationCase{"SELECT TOP 1 * FROM (SELECT TOP 2 a FROM t ORDER BY a) x ORDER BY a",
                        "SELECT * FROM (SELECT a FROM t ORDER BY a LIMIT 2) x ORDER BY a LIMIT 1"},
        // Nothing inside quoted text or names is touched.
        TranslationCase{"SELECT 'SELECT TOP 1 x' FROM t", "SELECT 'SELECT TOP 1 x' FROM t"},
        TranslationCase{"SELECT 'it''s' AS [SELECT TOP 5] FROM t WHERE a = 'x'''",
                        "SELECT 'it''s' AS \"SELECT TOP 5\" FROM t WHERE a = 'x'''"},
        TranslationCase{"SELECT TOP 1 * FROM \"top 2\"", "SELECT * FROM \"top 2\" LIMIT 1"},
        // "]]" in a bracketed name is one "]"; a '"' in it is doubled.
        TranslationCase{"SELECT TOP 1 * FROM [we]]ird TOP 1]",
                        "SELECT * FROM \"we]ird TOP 1\" LIMIT 1"},
        TranslationCase{"SELECT [a\"b] FROM [it's]", "SELECT \"a\"\"b\" FROM \"it's\""},
        TranslationCase{"SELECT COUNT(*) FROM [t] WHERE [c] IS NULL OR [c] = ''",
                        "SELECT COUNT(*) FROM \"t\" WHERE \"c\" IS NULL OR \"c\" = ''"},
        // TOP that is no row limit stays as written.
        TranslationCase{"SELECT top FROM t", "SELECT top FROM t"},
        TranslationCase{"SELECT a, top FROM t", "SELECT a, top FROM t"},
        TranslationCase{"SELECT TOP 10 PERCENT a FROM t", "SELECT TOP 10 PERCENT a FROM t"}));

}  // namespace
}  // namespace zelvik::jet
