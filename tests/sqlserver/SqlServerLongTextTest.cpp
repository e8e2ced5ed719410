#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ado/Connection.h"
#include "support/SqlServerDatabase.h"

namespace zelvik::test {
namespace {

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A bound text longer than the widest nvarchar reaches an nvarchar(max)
// column whole and reads back whole; one of exactly that width too.
TEST(SqlServerLongText, ABoundTextOfAnyLengthIsStoredWhole) {
  if (const std::string why = SqlServerProgramUnavailable(); !why.empty()) GTEST_SKIP() << why;
  SqlServerDatabase server("CREATE TABLE Notes (Id int, Body nvarchar(max));\n");
  const std::vector<std::string> texts = {Repeated("长", 4000), Repeated("长", 4001) + "🐟",
                                          Repeated("x'", 6000) + "end"};
  ado::Connection connection;
  connection.Open(server.Target().ConnectionString());
  for (size_t i = 0; i < texts.size(); ++i) {
    connection.Execute("INSERT INTO Notes (Id, Body) VALUES (?, ?)",
                       {Variant(static_cast<int32_t>(i)), Variant(texts[i])});
  }
  const auto rows = server.Query("SELECT Body FROM Notes ORDER BY Id");
  ASSERT_EQ(rows.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(rows[i][0], std::optional<std::string>(texts[i])) << "text " << i;
    EXPECT_EQ(
        connection
            .Execute("SELECT Body FROM Notes WHERE Id = ?", {Variant(static_cast<int32_t>(i))})
            ->GetFields()
            .Item(0)
            .Value()
            .ToText(),
        texts[i])
        << "text " << i;
  }
}

}  // namespace
}  // namespace zelvik::test
