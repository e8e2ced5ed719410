#include <gtest/gtest.h>

#include "platform/ado/providers/desktop/access/helper/JetExpression.h"

namespace zelvik::ado::mdb {
namespace {

struct ExpressionCase {
  const char* jet;
  const char* sql;
};

// The engine's SQL differs from Jet's in precedence (|| binds tighter than
// + there), in division, in text quotes and in what Null does to &.
TEST(JetExpression, Translates) {
  const ExpressionCase cases[] = {
      {"[Product List].ProductID", "[Product List].[ProductID]"},
      {"Products.*", "[Products].*"},
      {"(((Products.Discontinued)=No))", "(((([Products].[Discontinued]) = 0)))"},
      {"[a] + 1 & \"x\"",
       "(CASE WHEN ([a] + 1) IS NULL AND 'x' IS NULL THEN NULL ELSE COALESCE(([a] + 1), '') || "
       "COALESCE('x', '') END)"},
      {"[a]/[b]*2", "((CAST([a] AS REAL) / [b]) * 2)"},
      {"x Between #1/1/95# And #12/31/95#", "([x] BETWEEN 34700 AND 35064)"},
      {"a Is Not Null And Not b Like \"A*?\"",
       "(([a] IS NOT NULL) AND (NOT ([b] LIKE 'A%_' ESCAPE '\\')))"},
      {"IIf(Nz([q]) = '', True, [q] Mod 2)",
       "(CASE WHEN (COALESCE([q], '') = '') THEN 1 ELSE (CAST(round([q]) AS INTEGER) % "
       "CAST(round(2) AS INTEGER)) END)"},
      {"p > (SELECT AVG([UnitPrice]) From Products)",
       "([p] > (SELECT AVG ( [UnitPrice] ) From Products ))"},
      {"-Year(d) Not In (1, 2)",
       "((-CAST(strftime('%Y', [d] + 2415018.5) AS INTEGER)) NOT IN (1, 2))"},
      {"'it''s' = \"say \"\"hi\"\"\"", "('it''s' = 'say \"hi\"')"},
  };
  for (const ExpressionCase& c : cases) {
    EXPECT_EQ(TranslateJetExpression(c.jet).sql, c.sql) << c.jet;
  }
}

TEST(JetExpression, TellsPlainFieldReferences) {
  EXPECT_EQ(TranslateJetExpression("[Order Details].OrderID").nameParts,
            (std::vector<std::string>{"Order Details", "OrderID"}));
  EXPECT_EQ(TranslateJetExpression("T.*").nameParts, (std::vector<std::string>{"T", "*"}));
  EXPECT_TRUE(TranslateJetExpression("T.a + 1").nameParts.empty());
  EXPECT_TRUE(TranslateJetExpression("True").nameParts.empty());
}

TEST(JetExpression, SaysWhatHasNoTranslation) {
  const ExpressionCase cases[] = {
      {"[Forms]![Orders]![OrderID]", "form or report value"},
      {"DatePart(\"q\", [d])", "DatePart()"},
      {"a Like [pattern]", "not a literal"},
      {"a Like \"[A-C]*\"", "character list"},
      {"a Xor b", "XOR"},
      {"2 ^ 3", "^"},
      {"#13/45/99#", "date"},
      {"\"open", "unclosed text"},
      {"Left(a)", "1 arguments"},
      {"a b", "'b' where the expression ends"},
  };
  for (const ExpressionCase& c : cases) {
    try {
      TranslateJetExpression(c.jet);
      ADD_FAILURE() << c.jet << " translated";
    } catch (const Untranslatable& e) {
      EXPECT_NE(std::string(e.what()).find(c.sql), std::string::npos) << c.jet << ": " << e.what();
    }
  }
}

TEST(JetExpression, DateLiterals) {
  const std::pair<const char*, double> cases[] = {
      {"12/30/1899", 0},     {"1/1/1900", 2},
      {"1/1/95", 34700},     {"1/1/29", 47119},
      {"1995-01-01", 34700}, {"1/1/95 6:00 PM", 34700.75},
      {"12:00:00 AM", 0},    {"12/29/1899 6:00", -1.25},
  };
  for (const auto& [literal, value] : cases) {
    EXPECT_DOUBLE_EQ(DateLiteralValue(literal), value) << literal;
  }
}

TEST(JetExpression, LikePatterns) {
  EXPECT_EQ(LikePattern("a*b?c"), "a%b_c");
  EXPECT_EQ(LikePattern("100%_[*]"), "100\\%\\_*");
  EXPECT_THROW(LikePattern("##"), Untranslatable);
}

}  // namespace
}  // namespace zelvik::ado::mdb
