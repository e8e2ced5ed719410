#include <gtest/gtest.h>

#include "jet_engine/MemoryTable.h"
#include "platform/ado/jet_engine/JetDatabase.h"
#include "zelvik/Error.h"

namespace zelvik::jet {
namespace {

using test::IntegerColumn;
using test::MemoryTable;
using test::TextColumn;

class SystemTable : public MemoryTable {
 public:
  using MemoryTable::MemoryTable;
  std::string TableType() const override { return "SYSTEM TABLE"; }
};

std::vector<std::string> Column(const ado::ResultSet& result, const std::string& name) {
  size_t index = 0;
  while (result.columns.at(index).name != name) ++index;
  std::vector<std::string> values;
  for (const auto& row : result.rows) {
    values.push_back(row[index].IsNull() ? "" : row[index].ToText());
  }
  return values;
}

class JetSchemaTest : public ::testing::Test {
 protected:
  JetSchemaTest() : db_("Microsoft.Jet.OLEDB.4.0") {
    db_.AddTable(std::make_shared<MemoryTable>(
        "sales$", std::vector<ado::ColumnInfo>{TextColumn("Region", 255),
                                               IntegerColumn("Amount"),
                                               {"Notes", ado::adLongVarWChar, 536870910,
                                                ado::NotApplicable, ado::NotApplicable},
                                               {"Price", ado::adNumeric, 19, 18, 2}}));
    db_.AddTable(std::make_shared<MemoryTable>(
        "Archive$", std::vector<ado::ColumnInfo>{TextColumn("b"), TextColumn("A")}));
    db_.AddTable(std::make_shared<SystemTable>("MSysObjects",
                                               std::vector<ado::ColumnInfo>{TextColumn("Name")}));
  }
  JetDatabase db_;
};

TEST_F(JetSchemaTest, TablesAreListedByTypeThenName) {
  ado::ResultSet tables = db_.OpenSchema(ado::adSchemaTables, {});
  EXPECT_EQ(Column(tables, "TABLE_NAME"),
            (std::vector<std::string>{"MSysObjects", "Archive$", "sales$"}));
  EXPECT_EQ(Column(tables, "TABLE_TYPE"),
            (std::vector<std::string>{"SYSTEM TABLE", "TABLE", "TABLE"}));
  ado::ResultSet onlyTables =
      db_.OpenSchema(ado::adSchemaTables, {Variant(), Variant(), Variant(), Variant("table")});
  EXPECT_EQ(onlyTables.rows.size(), 2u);
}

TEST_F(JetSchemaTest, ColumnsOfOneTableWithoutRegardToCase) {
  ado::ResultSet columns =
      db_.OpenSchema(ado::adSchemaColumns, {Variant(), Variant(), Variant("SALES$"), Variant()});
  EXPECT_EQ(Column(columns, "COLUMN_NAME"),
            (std::vector<std::string>{"Amount", "Notes", "Price", "Region"}));
  EXPECT_EQ(Column(columns, "DATA_TYPE"), (std::vector<std::string>{"3", "130", "131", "130"}));
  EXPECT_EQ(Column(columns, "ORDINAL_POSITION"), (std::vector<std::string>{"2", "3", "4", "1"}));
  EXPECT_EQ(Column(columns, "CHARACTER_MAXIMUM_LENGTH"),
            (std::vector<std::string>{"", "0", "", "255"}));
  EXPECT_EQ(Column(columns, "NUMERIC_PRECISION"), (std::vector<std::string>{"10", "", "18", ""}));
  EXPECT_EQ(Column(columns, "NUMERIC_SCALE"), (std::vector<std::string>{"", "", "2", ""}));
  const auto flags = Column(columns, "COLUMN_FLAGS");
  EXPECT_NE(std::stoi(flags[1]) & 0x80, 0);  // the memo is long
  EXPECT_EQ(std::stoi(flags[3]) & 0x80, 0);

  ado::ResultSet one = db_.OpenSchema(ado::adSchemaColumns,
                                      {Variant(), Variant(), Variant("archive$"), Variant("a")});
  EXPECT_EQ(Column(one, "COLUMN_NAME"), std::vector<std::string>{"A"});
  EXPECT_TRUE(
      db_.OpenSchema(ado::adSchemaColumns, {Variant(), Variant(), Variant("Sales"), Variant()})
          .rows.empty());
}

TEST_F(JetSchemaTest, OtherSchemasAreRefused) {
  try {
    db_.OpenSchema(27, {});
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), errc::NotImplemented);
  }
}

}  // namespace
}  // namespace zelvik::jet
