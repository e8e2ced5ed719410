#include "platform/ado/Recordset.h"

#include <gtest/gtest.h>

#include "platform/ado/Connection.h"
#include "support/ErrorOf.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

using test::ErrorNumberOf;

ResultSet TwoRows() {
  ResultSet result;
  result.columns = {{"Name", adVarWChar, 50, NotApplicable, NotApplicable},
                    {"Amount", adNumeric, 19, 18, 2},
                    {"name", adInteger, 4, 10, NotApplicable}};
  result.rows = {{Variant("a"), Variant(1.5), Variant(int32_t{1})},
                 {Variant("b"), Variant(2.5), Variant(int32_t{2})}};
  return result;
}

TEST(Recordset, WalksFromTheFirstRowToEof) {
  Recordset rs(TwoRows());
  EXPECT_EQ(rs.RecordCount(), 2);
  EXPECT_FALSE(rs.BOF());
  EXPECT_FALSE(rs.EOF_());
  EXPECT_EQ(rs.GetFields().Item(0).Value().ToText(), "a");
  rs.MoveNext();
  EXPECT_EQ(rs.GetFields().Item("NAME").Value().ToText(), "b");
  rs.MoveNext();
  EXPECT_TRUE(rs.EOF_());
  EXPECT_EQ(ErrorNumberOf([&] { rs.GetFields().Item(0).Value(); }), errc::NoCurrentRecord);
  EXPECT_EQ(ErrorNumberOf([&] { rs.MoveNext(); }), errc::NoCurrentRecord);
  rs.MoveFirst();
  EXPECT_EQ(rs.GetFields().Item(0).Value().ToText(), "a");
}

TEST(Recordset, AnEmptyResultIsAtBothEnds) {
  ResultSet result = TwoRows();
  result.rows.clear();
  Recordset rs(std::move(result));
  EXPECT_EQ(rs.RecordCount(), 0);
  EXPECT_TRUE(rs.BOF());
  EXPECT_TRUE(rs.EOF_());
  rs.MoveFirst();
  EXPECT_TRUE(rs.EOF_());
  EXPECT_EQ(rs.GetFields().Count(), 3);  // the fields still describe the columns
  EXPECT_EQ(ErrorNumberOf([&] { rs.GetFields().Item(1).Value(); }), errc::NoCurrentRecord);
}

TEST(Recordset, FieldsByPositionAndByName) {
  Recordset rs(TwoRows());
  Fields fields = rs.GetFields();
  EXPECT_EQ(fields.Count(), 3);
  // Names match without regard to case; the first of equal names wins.
  EXPECT_EQ(fields.Item("name").Type(), adVarWChar);
  Field amount = fields.Item("AMOUNT");
  EXPECT_EQ(amount.Name(), "Amount");
  EXPECT_EQ(amount.Type(), adNumeric);
  EXPECT_EQ(amount.DefinedSize(), 19);
  EXPECT_EQ(amount.Precision(), 18);
  EXPECT_EQ(amount.NumericScale(), 2);
  EXPECT_EQ(ErrorNumberOf([&] { fields.Item("Missing"); }), errc::ItemNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fields.Item(3); }), errc::ItemNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { fields.Item(-1); }), errc::ItemNotFound);
}

TEST(Recordset, AClosedRecordsetRefusesEverything) {
  Recordset rs(TwoRows());
  rs.Close();
  EXPECT_FALSE(rs.IsOpen());
  EXPECT_EQ(ErrorNumberOf([&] { rs.Close(); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { rs.RecordCount(); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { rs.EOF_(); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { rs.MoveFirst(); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { rs.GetFields().Count(); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([] { Recordset().RecordCount(); }), errc::ObjectClosed);
}

TEST(Connection, ClosedConnectionFailures) {
  Connection connection;
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_EQ(ErrorNumberOf([&] { connection.Close(); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { connection.Execute("SELECT 1"); }), errc::ObjectClosed);
  EXPECT_EQ(ErrorNumberOf([&] { connection.OpenSchema(adSchemaTables); }), errc::ObjectClosed);
  Recordset rs;
  EXPECT_EQ(ErrorNumberOf([&] { rs.Open("SELECT 1", connection); }), errc::ObjectClosed);
}

TEST(Connection, UnknownProviderFailsAndNamesIt) {
  Connection connection;
  try {
    connection.Open("Provider=No.Such.Provider;Data Source=x");
    FAIL() << "opened";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errc::ClassNotRegistered);
    EXPECT_NE(e.Description().find("No.Such.Provider"), std::string::npos);
  }
  EXPECT_FALSE(connection.IsOpen());
}

TEST(ProviderRegistry, ListsTheBuiltinsAndMatchesNamesWithoutCase) {
  const auto names = ProviderNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "SQLite"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Microsoft.Jet.OLEDB.4.0"), names.end());
  EXPECT_NE(CreateProvider("microsoft.jet.oledb.4.0"), nullptr);
}

}  // namespace
}  // namespace zelvik::ado
