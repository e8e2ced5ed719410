#include "ado/ProviderConformance.h"

namespace zelvik::test {

TEST_P(ProviderConformance, ExecuteStandsOnTheFirstRowWithAnExactCount) {
  ado::Connection connection;
  connection.SetCursorLocation(ado::adUseClient);
  connection.Open(fixture_.connectionString);
  auto count = connection.Execute(fixture_.countQuery);
  EXPECT_EQ(count->RecordCount(), 1);
  EXPECT_FALSE(count->EOF_());
  EXPECT_EQ(count->GetFields().Item(0).Value().ToInt64(), fixture_.expectedCount);
  count->MoveNext();
  EXPECT_TRUE(count->EOF_());
  EXPECT_EQ(ErrorNumberOf([&] { count->GetFields().Item(0).Value(); }), errc::NoCurrentRecord);
}

TEST_P(ProviderConformance, FieldsByNameAndPosition) {
  ado::Connection connection;
  connection.Open(fixture_.connectionString);
  auto sample = connection.Execute(fixture_.sampleQuery);
  ado::Fields fields = sample->GetFields();
  ASSERT_GT(fields.Count(), 0);
  std::string upper = fixture_.fieldName;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const ado::Field byName = fields.Item(upper);
  bool found = false;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    found = found || fields.Item(i).Name() == byName.Name();
  }
  EXPECT_TRUE(found);
  EXPECT_NE(byName.Type(), ado::adEmpty);
  EXPECT_EQ(ErrorNumberOf([&] { fields.Item("no such field here"); }), errc::ItemNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fields.Item(fields.Count()); }), errc::ItemNotFound);
}

TEST_P(ProviderConformance, OpenAndCloseFollowTheObjectState) {
  ado::Connection connection;
  EXPECT_EQ(ErrorNumberOf([&] { connection.Close(); }), errc::ObjectClosed);
  connection.Open(fixture_.connectionString);
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_NE(ErrorNumberOf([&] { connection.Open(fixture_.connectionString); }), 0);
  connection.Close();
  EXPECT_EQ(ErrorNumberOf([&] { connection.Close(); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { connection.Execute(fixture_.countQuery); }), errc::ObjectClosed);
  connection.Open(fixture_.connectionString);  // a closed connection opens again
  EXPECT_EQ(connection.Execute(fixture_.countQuery)->GetFields().Item(0).Value().ToInt64(),
            fixture_.expectedCount);
}

TEST_P(ProviderConformance, FailuresNeverShowThePassword) {
  const std::string secret = "Zq7-secret-Pw";
  ado::Connection connection;
  try {
    connection.Open(fixture_.missingConnectionString + ";Password=" + secret, "", secret);
    FAIL() << "a missing source opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.Description().find(secret), std::string::npos) << e.Description();
    EXPECT_FALSE(e.Description().empty());
  }
  EXPECT_FALSE(connection.IsOpen());
  if (fixture_.password.empty()) {
    connection.Open(fixture_.connectionString + ";Password=" + secret);
    EXPECT_EQ(connection.Description().find(secret), std::string::npos);
  } else {
    connection.Open(fixture_.connectionString);
    EXPECT_EQ(connection.Description().find(fixture_.password), std::string::npos);
  }
}

// As the result write stores records: delete, then one insert per record
// with the five texts bound as parameters.
TEST_P(ProviderConformance, ResultTextsGoInBoundAndComeBackUnchangedOrTheWriteIsRefused) {
  ado::Connection connection;
  connection.Open(fixture_.connectionString);
  const std::string& table = fixture_.writeTable;
  if (!fixture_.holdsResults) {
    const Error refused = ErrorOf([&] { connection.Execute("delete from " + table); });
    EXPECT_NE(refused.Number(), 0);
    EXPECT_NE(refused.Description().find("read-only"), std::string::npos) << refused.Description();
    EXPECT_EQ(connection.Execute(fixture_.countQuery)->GetFields().Item(0).Value().ToInt64(),
              fixture_.expectedCount);
    return;
  }
  const std::vector<std::string> texts = {"it's", "<&>", "中文的错误信息😀", ""};
  connection.Execute("delete from " + table);
  for (size_t i = 0; i < texts.size(); ++i) {
    connection.Execute(
        "insert into " + table +
            " (Type, TypeValue, TableName, ColumnName, ErrInfo) values (?, ?, ?, ?, ?)",
        {Variant(std::to_string(i)), Variant(texts[i]), Variant(texts[i]), Variant(texts[i]),
         Variant(texts[i])});
  }
  auto rows = connection.Execute("select Type, TypeValue, TableName, ColumnName, ErrInfo from " +
                                 table + " order by Type");
  ASSERT_EQ(rows->RecordCount(), static_cast<int32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i, rows->MoveNext()) {
    ado::Fields fields = rows->GetFields();
    EXPECT_EQ(fields.Item(0).Value().ToText(), std::to_string(i));
    for (int32_t column = 1; column < 5; ++column) {
      const Variant& value = fields.Item(column).Value();
      EXPECT_FALSE(value.IsNull()) << "row " << i << ", column " << column;
      EXPECT_EQ(value.ToText(), texts[i]) << "row " << i << ", column " << column;
    }
  }
}

}  // namespace zelvik::test
