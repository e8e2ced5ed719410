#include "platform/ado/jet_engine/JetDatabase.h"

#include <gtest/gtest.h>

#include "jet_engine/MemoryTable.h"
#include "support/ErrorOf.h"
#include "zelvik/Error.h"

namespace zelvik::jet {
namespace {

using test::DoubleColumn;
using test::ErrorOf;
using test::IntegerColumn;
using test::MemoryTable;
using test::TextColumn;

constexpr const char* kProvider = "Microsoft.Jet.OLEDB.4.0";

int64_t Count(JetDatabase& db, const std::string& sql,
              const std::vector<Variant>& parameters = {}) {
  ado::ResultSet result = db.Execute(sql, parameters);
  EXPECT_EQ(result.rows.size(), 1u);
  return result.rows.at(0).at(0).ToInt64();
}

class JetDatabaseTest : public ::testing::Test {
 protected:
  JetDatabaseTest() : db_(kProvider) {
    people_ = std::make_shared<MemoryTable>(
        "People",
        std::vector<ado::ColumnInfo>{TextColumn("Name", 50), IntegerColumn("Age"),
                                     DoubleColumn("Score")},
        std::vector<std::vector<MemoryTable::Value>>{
            {std::string("Customers"), int64_t{30}, 1.5},
            {std::string(""), int64_t{41}, std::monostate{}},
            {std::monostate{}, std::monostate{}, 2.0},
            {std::string("ann"), int64_t{5}, 3.25}});
    db_.AddTable(people_);
  }

  JetDatabase db_;
  std::shared_ptr<MemoryTable> people_;
};

TEST_F(JetDatabaseTest, FindsTablesAndTextWithoutRegardToCase) {
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM [PEOPLE]"), 4);
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM people WHERE name = 'customers'"), 1);
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM people WHERE [NAME] = ?", {Variant("ANN")}), 1);
}

TEST(JetDatabaseNames, ATableMayHaveANameThatSqliteKeepsForItself) {
  JetDatabase db(kProvider);
  db.AddTable(std::make_shared<MemoryTable>(
      "sqlite_stats$", std::vector<ado::ColumnInfo>{IntegerColumn("n")},
      std::vector<std::vector<MemoryTable::Value>>{{int64_t{1}}, {int64_t{2}}}));
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [sqlite_stats$] WHERE [n] > 1"), 1);
  // The engine stays closed to changes all the same.
  EXPECT_EQ(ErrorOf([&] { db.Execute("DELETE FROM [sqlite_stats$]", {}); }).Number(),
            errc::DataAccess);
}

TEST(JetDatabaseNames, NamesMatchWithoutRegardToTheCaseOfAnyScript) {
  JetDatabase db(kProvider);
  db.AddTable(std::make_shared<MemoryTable>(
      "Цены$", std::vector<ado::ColumnInfo>{TextColumn("Имя", 20)},
      std::vector<std::vector<MemoryTable::Value>>{{std::string("цены$")}, {std::monostate{}}}));
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [цЕНЫ$] WHERE [ИМЯ] IS NULL"), 1);
  // A text is no name, even one that reads like a name.
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [ЦЕНЫ$] WHERE [имя] = 'цены$'"), 1);
  ado::ResultSet columns =
      db.OpenSchema(ado::adSchemaColumns, {Variant(), Variant(), Variant("цены$"), Variant()});
  EXPECT_EQ(columns.rows.size(), 1u);
}

TEST_F(JetDatabaseTest, CountsNullsAndEmptyTextApart) {
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM [People] WHERE [name] IS NULL"), 1);
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM [People] WHERE [name] IS NULL OR [name] = ''"), 2);
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM [People] WHERE [age] IS NULL"), 1);
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM [People] WHERE [score] IS NULL"), 1);
}

TEST_F(JetDatabaseTest, TopLimitsTheRows) {
  ado::ResultSet result = db_.Execute("SELECT TOP 1 * FROM [People]", {});
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0][0].ToText(), "Customers");
  EXPECT_EQ(db_.Execute("SELECT TOP 3 name FROM People ORDER BY age", {}).rows.size(), 3u);
}

TEST_F(JetDatabaseTest, DirectColumnsReportTheirTableColumn) {
  ado::ResultSet result = db_.Execute("SELECT TOP 1 * FROM [People]", {});
  ASSERT_EQ(result.columns.size(), 3u);
  const ado::ColumnInfo& name = result.columns[0];
  EXPECT_EQ(name.name, "Name");
  EXPECT_EQ(name.type, ado::adVarWChar);
  EXPECT_EQ(name.definedSize, 50);
  EXPECT_EQ(result.columns[1].type, ado::adInteger);
  EXPECT_EQ(result.columns[1].precision, 10);
  EXPECT_EQ(result.columns[2].type, ado::adDouble);

  ado::ResultSet aliased = db_.Execute("SELECT age AS Years FROM People", {});
  EXPECT_EQ(aliased.columns[0].name, "Years");
  EXPECT_EQ(aliased.columns[0].type, ado::adInteger);
  EXPECT_EQ(aliased.rows[0][0].Kind(), VariantKind::Int32);
}

TEST_F(JetDatabaseTest, ComputedColumnsReportTheirValueType) {
  ado::ResultSet count = db_.Execute("SELECT COUNT(*) FROM People", {});
  const ado::ColumnInfo& info = count.columns[0];
  EXPECT_EQ(info.type, ado::adInteger);
  EXPECT_EQ(info.definedSize, 4);
  EXPECT_EQ(info.precision, 10);
  EXPECT_EQ(info.numericScale, ado::NotApplicable);
  EXPECT_EQ(count.rows[0][0].Kind(), VariantKind::Int32);

  ado::ResultSet other = db_.Execute("SELECT 'x' || name, score * 2, 5000000000 FROM People", {});
  EXPECT_EQ(other.columns[0].type, ado::adVarWChar);
  EXPECT_EQ(other.columns[1].type, ado::adDouble);
  EXPECT_EQ(other.columns[2].type, ado::adBigInt);
  EXPECT_EQ(other.rows[0][2].Kind(), VariantKind::Int64);
}

TEST_F(JetDatabaseTest, ScansOnlyTheColumnsTheQueryReads) {
  Count(db_, "SELECT COUNT(*) FROM People WHERE score IS NULL");
  EXPECT_EQ(people_->LastScan(), std::vector<int>{2});
  db_.Execute("SELECT name, score FROM People", {});
  EXPECT_EQ(people_->LastScan(), (std::vector<int>{0, 2}));
}

TEST_F(JetDatabaseTest, ComparingANonTextColumnWithTextIsATypeMismatch) {
  struct Case {
    const char* sql;
    std::vector<Variant> parameters;
  };
  const Case mismatches[] = {
      {"SELECT COUNT(*) FROM [People] WHERE [age] IS NULL OR [age] = ''", {}},
      {"SELECT COUNT(*) FROM People WHERE '' = score", {}},
      {"SELECT COUNT(*) FROM People WHERE age > '5'", {}},
      {"SELECT COUNT(*) FROM People WHERE age = ?", {Variant("")}},
  };
  for (const Case& c : mismatches) {
    Error error = ErrorOf([&] { db_.Execute(c.sql, c.parameters); });
    EXPECT_EQ(error.Number(), errc::CantConvertValue) << c.sql;
    EXPECT_NE(error.Description().find("type mismatch"), std::string::npos) << error.Description();
    EXPECT_EQ(error.Source(), kProvider);
  }
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM People WHERE age = ?", {Variant(int32_t{41})}), 1);
  EXPECT_EQ(Count(db_, "SELECT COUNT(*) FROM People WHERE age = 5 OR name = ''"), 2);
}

TEST_F(JetDatabaseTest, UnknownTableFailsWithNoSuchTable) {
  Error error = ErrorOf([&] { db_.Execute("SELECT TOP 1 * FROM [Orders]", {}); });
  EXPECT_EQ(error.Number(), errc::NoSuchTable);
  EXPECT_NE(error.Description().find("'Orders'"), std::string::npos) << error.Description();
  EXPECT_NE(error.Description().find(kProvider), std::string::npos);
}

// A blank around the name (a workbook column matched after trimming) is part
// of the name in the query: the column does not exist and the query fails.
TEST_F(JetDatabaseTest, UnknownColumnFailsInsteadOfReadingAsText) {
  for (const char* sql : {"SELECT COUNT(*) FROM [People] WHERE [ name ] IS NULL",
                          "SELECT COUNT(*) FROM [People] WHERE \"nobody\" IS NULL"}) {
    Error error = ErrorOf([&] { db_.Execute(sql, {}); });
    EXPECT_NE(error.Description().find("no such column"), std::string::npos)
        << sql << ": " << error.Description();
  }
}

TEST_F(JetDatabaseTest, SyntaxErrorAndParameterCountFailClearly) {
  Error syntax = ErrorOf([&] { db_.Execute("SELEC * FROM People", {}); });
  EXPECT_EQ(syntax.Number(), errc::DataAccess);
  EXPECT_NE(syntax.Description().find("syntax error"), std::string::npos);
  Error count = ErrorOf([&] { db_.Execute("SELECT * FROM People WHERE age = ?", {}); });
  EXPECT_EQ(count.Number(), errc::BadParameterCount);
}

TEST(JetDatabaseNames, AwkwardTableAndColumnNamesWork) {
  JetDatabase db(kProvider);
  const char* names[] = {"My Sheet$", "we]ird", "it's", "Лист1$", "quo\"te"};
  for (const char* name : names) {
    db.AddTable(std::make_shared<MemoryTable>(
        name, std::vector<ado::ColumnInfo>{TextColumn("col ]'\" x")},
        std::vector<std::vector<MemoryTable::Value>>{{std::string("a")}, {std::string("")}}));
  }
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [my sheet$] WHERE [col ]]'\" x] = ''"), 1);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [WE]]IRD]"), 2);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [It's]"), 2);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [Лист1$]"), 2);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [QUO\"TE]"), 2);
}

TEST(JetDatabaseNames, TwoTablesWhoseNamesDifferOnlyInCaseCannotBothBeAdded) {
  JetDatabase db(kProvider);
  db.AddTable(
      std::make_shared<MemoryTable>("Sales", std::vector<ado::ColumnInfo>{TextColumn("a")}));
  Error error = ErrorOf([&] {
    db.AddTable(
        std::make_shared<MemoryTable>("SALES", std::vector<ado::ColumnInfo>{TextColumn("a")}));
  });
  EXPECT_NE(error.Description().find("SALES"), std::string::npos);
}

TEST(JetDatabaseValues, CellsBecomeVariantsByColumnType) {
  JetDatabase db(kProvider);
  std::vector<ado::ColumnInfo> columns = {
      {"When", ado::adDate, 8, 0, ado::NotApplicable},
      {"Yes", ado::adBoolean, 2, ado::NotApplicable, ado::NotApplicable},
      {"Money", ado::adCurrency, 8, 19, ado::NotApplicable},
      {"Small", ado::adSmallInt, 2, 5, ado::NotApplicable},
      {"Big", ado::adBigInt, 8, 19, ado::NotApplicable},
      {"Long", ado::adInteger, 4, 10, ado::NotApplicable},
      {"Bytes", ado::adLongVarBinary, 1073741823, ado::NotApplicable, ado::NotApplicable},
      TextColumn("Text"),
  };
  db.AddTable(std::make_shared<MemoryTable>(
      "Typed", columns,
      std::vector<std::vector<MemoryTable::Value>>{
          {45000.5, int64_t{1}, 12.5, int64_t{-3}, int64_t{7}, int64_t{5000000000},
           std::string("\x01\x00\x02", 3), std::string("héllo")}}));
  ado::ResultSet result = db.Execute("SELECT * FROM typed", {});
  const auto& row = result.rows.at(0);
  EXPECT_EQ(row[0].Kind(), VariantKind::Date);
  EXPECT_DOUBLE_EQ(row[0].ToDouble(), 45000.5);
  EXPECT_EQ(row[1].Kind(), VariantKind::Boolean);
  EXPECT_TRUE(row[1].ToBool());
  EXPECT_EQ(row[2].Kind(), VariantKind::Currency);
  EXPECT_EQ(row[3].Kind(), VariantKind::Int16);
  EXPECT_EQ(row[3].ToInt32(), -3);
  EXPECT_EQ(row[4].Kind(), VariantKind::Int64);
  EXPECT_EQ(row[5].Kind(), VariantKind::Int64);  // too wide for a 32-bit integer
  EXPECT_EQ(row[5].ToInt64(), 5000000000);
  EXPECT_EQ(row[6].Kind(), VariantKind::Binary);
  EXPECT_EQ(row[6].AsBytes(), std::string("\x01\x00\x02", 3));
  EXPECT_EQ(row[7].ToText(), "héllo");
}

TEST(JetDatabaseValues, ParametersOfEveryKindRoundTrip) {
  JetDatabase db(kProvider);
  std::vector<Variant> parameters = {
      Variant(int16_t{-2}),  Variant(int32_t{70000}), Variant(int64_t{1} << 40), Variant(2.5),
      Variant("text"),       Variant::Boolean(true),  Variant::Null(),           Variant(),
      Variant::Binary("ab"), Variant::Date(1.25),     Variant::Currency(3.5)};
  ado::ResultSet result = db.Execute("SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?", parameters);
  const auto& row = result.rows.at(0);
  EXPECT_EQ(row[0].ToInt32(), -2);
  EXPECT_EQ(row[1].ToInt32(), 70000);
  EXPECT_EQ(row[2].ToInt64(), int64_t{1} << 40);
  EXPECT_DOUBLE_EQ(row[3].ToDouble(), 2.5);
  EXPECT_EQ(row[4].ToText(), "text");
  EXPECT_EQ(row[5].ToInt32(), 1);
  EXPECT_TRUE(row[6].IsNull());
  EXPECT_TRUE(row[7].IsNull());
  EXPECT_EQ(row[8].AsBytes(), "ab");
  EXPECT_DOUBLE_EQ(row[9].ToDouble(), 1.25);
  EXPECT_DOUBLE_EQ(row[10].ToDouble(), 3.5);

  auto array = std::make_shared<VariantArray>();
  Error error = ErrorOf([&] { db.Execute("SELECT ?", {Variant(array)}); });
  EXPECT_EQ(error.Number(), errc::TypeMismatch);
}

// A source that fails part-way keeps its own error.
class FailingTable : public jet::Table {
 public:
  const std::string& Name() const override { return name_; }
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  std::unique_ptr<TableCursor> Scan(const std::vector<int>&) const override {
    struct Cursor : TableCursor {
      bool Next() override {
        if (++rows > 2) throw Error(errc::Fail, "helper process ended", "mdb");
        return true;
      }
      Cell Value(int) override { return Cell::Integer(rows); }
      int rows = 0;
    };
    return std::make_unique<Cursor>();
  }

 private:
  std::string name_ = "Broken";
  std::vector<ado::ColumnInfo> columns_ = {IntegerColumn("n")};
};

TEST(JetDatabaseFailures, ASourceFailureKeepsItsNumberAndText) {
  JetDatabase db(kProvider);
  db.AddTable(std::make_shared<FailingTable>());
  Error error = ErrorOf([&] { db.Execute("SELECT COUNT(*) FROM Broken", {}); });
  EXPECT_EQ(error.Number(), errc::Fail);
  EXPECT_EQ(error.Description(), "helper process ended");
}

// A table that knows its row count but cannot be read.
class CountedTable : public FailingTable {
 public:
  int64_t KnownRowCount() const override { return 7; }
};

TEST(JetDatabaseCounts, ATableThatKnowsItsRowsIsCountedWithoutAScan) {
  JetDatabase db(kProvider);
  db.AddTable(std::make_shared<CountedTable>());
  for (const char* sql : {"SELECT COUNT(*) FROM [Broken]", " select count( * ) from [BROKEN] ;"}) {
    ado::ResultSet result = db.Execute(sql, {});
    ASSERT_EQ(result.rows.size(), 1u) << sql;
    EXPECT_EQ(result.rows[0][0].Kind(), VariantKind::Int32) << sql;
    EXPECT_EQ(result.rows[0][0].ToInt64(), 7) << sql;
  }
  // Named and typed as SQLite's own count of a table.
  JetDatabase plain(kProvider);
  plain.AddTable(
      std::make_shared<MemoryTable>("t", std::vector<ado::ColumnInfo>{IntegerColumn("n")}));
  const ado::ColumnInfo scanned = plain.Execute("SELECT COUNT(*) FROM [t]", {}).columns.at(0);
  const ado::ColumnInfo counted = db.Execute("SELECT COUNT(*) FROM [Broken]", {}).columns.at(0);
  EXPECT_EQ(counted.name, scanned.name);
  EXPECT_EQ(counted.type, scanned.type);
  EXPECT_EQ(counted.precision, scanned.precision);

  // Anything more than the bare count is read row by row.
  for (const char* sql :
       {"SELECT COUNT(*) FROM [Broken] WHERE [n] > 0", "SELECT COUNT(*) FROM [Broken] LIMIT 1",
        "SELECT COUNT(n) FROM [Broken]"}) {
    EXPECT_EQ(ErrorOf([&] { db.Execute(sql, {}); }).Description(), "helper process ended") << sql;
  }
  // A view of the name hides the table, as in SQLite.
  db.AddView("broken", "SELECT 1 AS n UNION ALL SELECT 2");
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [Broken]"), 2);
}

// A table that knows how many rows of its text column `s` are NULL (3) or
// NULL or empty (5), and cannot be read.
class NullCountedTable : public FailingTable {
 public:
  const std::vector<ado::ColumnInfo>& Columns() const override { return columns_; }
  int64_t KnownNullCount(int column, bool orEmptyText) const override {
    if (column != 1) return -1;
    return orEmptyText ? 5 : 3;
  }

 private:
  std::vector<ado::ColumnInfo> columns_ = {IntegerColumn("n"), TextColumn("s"), TextColumn("t")};
};

TEST(JetDatabaseCounts, ATableThatKnowsAColumnsNullsCountsThemWithoutAScan) {
  JetDatabase db(kProvider);
  db.AddTable(std::make_shared<NullCountedTable>());
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [Broken] WHERE [s] IS NULL"), 3);
  EXPECT_EQ(Count(db, "select count(*) from [broken] where [S] is null"), 3);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [Broken] WHERE [s] IS NULL OR [s] = ''"), 5);

  // A column the table does not know, or any other criterion, is scanned.
  for (const char* sql : {"SELECT COUNT(*) FROM [Broken] WHERE [t] IS NULL",
                          "SELECT COUNT(*) FROM [Broken] WHERE [s] IS NULL OR [s] = 'x'",
                          "SELECT COUNT(*) FROM [Broken] WHERE [s] IS NOT NULL"}) {
    EXPECT_EQ(ErrorOf([&] { db.Execute(sql, {}); }).Description(), "helper process ended") << sql;
  }
  // What SQLite or Jet refuses is still refused.
  EXPECT_EQ(ErrorOf([&] {
              db.Execute("SELECT COUNT(*) FROM [Broken] WHERE [n] IS NULL OR [n] = ''", {});
            }).Number(),
            errc::CantConvertValue);
  EXPECT_NE(ErrorOf([&] { db.Execute("SELECT COUNT(*) FROM [Broken] WHERE [x] IS NULL", {}); })
                .Description()
                .find("no such column"),
            std::string::npos);
  // A view of the name hides the table.
  db.AddView("broken", "SELECT NULL AS s");
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM [Broken] WHERE [s] IS NULL"), 1);
}

}  // namespace
}  // namespace zelvik::jet
