#include <gtest/gtest.h>

#include "desktop/access/MdbTestSupport.h"
#include "zelvik/Error.h"

namespace zelvik::test {
namespace {

std::vector<std::string> FieldNames(const ado::ResultSet& result) {
  std::vector<std::string> names;
  for (const ado::ColumnInfo& column : result.columns) names.push_back(column.name);
  return names;
}

// The fields of a saved query are named as Jet names them: by alias, by
// the field's own name, qualified where two fields share a name.
TEST(MdbSavedQuery, FieldNames) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  auto session = OpenTestdataMdb("mdb/nwind.mdb");
  struct Case {
    const char* query;
    std::vector<std::string> names;
  } cases[] = {
      {"Current Product List", {"ProductID", "ProductName"}},
      {"Ten Most Expensive Products", {"TenMostExpensiveProducts", "UnitPrice"}},
      {"Order Subtotals", {"OrderID", "Subtotal"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        FieldNames(session->Execute(std::string("SELECT TOP 1 * FROM [") + c.query + "]", {})),
        c.names)
        << c.query;
  }
  const auto invoices = FieldNames(session->Execute("SELECT TOP 1 * FROM [Invoices]", {}));
  EXPECT_NE(std::find(invoices.begin(), invoices.end(), "Customers.CompanyName"), invoices.end());
  EXPECT_NE(std::find(invoices.begin(), invoices.end(), "Shippers.CompanyName"), invoices.end());
}

struct QueryFieldCase {
  const char* query;
  const char* field;
  int32_t type;
  int32_t definedSize;
};

void PrintTo(const QueryFieldCase& c, std::ostream* out) { *out << c.query << "." << c.field; }

class MdbSavedQueryField : public ::testing::TestWithParam<QueryFieldCase> {};

// A field straight from a table column describes that column; an
// expression is described by its value.
TEST_P(MdbSavedQueryField, DescribesItsSource) {
  const QueryFieldCase& c = GetParam();
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  auto session = OpenTestdataMdb("mdb/nwind.mdb");
  const ado::ResultSet result =
      session->Execute(std::string("SELECT TOP 1 * FROM [") + c.query + "]", {});
  for (const ado::ColumnInfo& column : result.columns) {
    if (column.name != c.field) continue;
    EXPECT_EQ(column.type, c.type);
    EXPECT_EQ(column.definedSize, c.definedSize);
    return;
  }
  ADD_FAILURE() << "no field " << c.field;
}

INSTANTIATE_TEST_SUITE_P(
    Nwind, MdbSavedQueryField,
    ::testing::Values(
        // One table, under an alias.
        QueryFieldCase{"Current Product List", "ProductID", ado::adInteger, 4},
        QueryFieldCase{"Current Product List", "ProductName", ado::adVarWChar, 40},
        // A join of two tables.
        QueryFieldCase{"Orders Qry", "OrderDate", ado::adDate, 8},
        QueryFieldCase{"Orders Qry", "Freight", ado::adCurrency, 8},
        QueryFieldCase{"Orders Qry", "Region", ado::adVarWChar, 15},
        QueryFieldCase{"Catalog", "Description", ado::adLongVarWChar, 536870910},
        // A query on a query, and expressions.
        QueryFieldCase{"Summary of Sales by Year", "ShippedDate", ado::adDate, 8},
        QueryFieldCase{"Order Subtotals", "Subtotal", ado::adDouble, 8},
        QueryFieldCase{"Invoices", "Salesperson", ado::adVarWChar, 255}));

class MdbSavedQueryCount : public ::testing::TestWithParam<std::pair<const char*, int64_t>> {};

TEST_P(MdbSavedQueryCount, MatchesTheTables) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  auto session = OpenTestdataMdb("mdb/nwind.mdb");
  EXPECT_EQ(QueryCount(*session, GetParam().first), GetParam().second) << GetParam().first;
}

INSTANTIATE_TEST_SUITE_P(
    Nwind, MdbSavedQueryCount,
    ::testing::Values(
        std::pair{
            "SELECT COUNT(*) FROM msysobjects WHERE name = 'Orders Qry' AND Type IN (1,4,5,6)",
            int64_t{1}},
        std::pair{"SELECT COUNT(*) FROM [Orders Qry]", int64_t{830}},
        std::pair{"SELECT COUNT(*) FROM [Orders Qry] WHERE [ShipRegion] IS NULL", int64_t{507}},
        std::pair{"SELECT COUNT(*) FROM [Current Product List]", int64_t{69}},
        std::pair{"SELECT COUNT(*) FROM [Invoices]", int64_t{2155}},
        std::pair{"SELECT COUNT(*) FROM [Products Above Average Price]", int64_t{25}},
        std::pair{"SELECT COUNT(*) FROM [Ten Most Expensive Products]", int64_t{10}},
        // Built on another query that groups.
        std::pair{"SELECT COUNT(*) FROM [Category Sales for 1995]", int64_t{8}}));

// The join the query stores gives what the same join written out gives.
TEST(MdbSavedQuery, NullCountsMatchTheJoinWrittenOut) {
  ZELVIK_SKIP_WITHOUT_TESTDATA("mdb/nwind.mdb");
  auto session = OpenTestdataMdb("mdb/nwind.mdb");
  struct Case {
    const char* table;
    const char* column;
    bool text;
  } cases[] = {{"Customers", "Region", true},
               {"Orders", "ShipRegion", true},
               {"Orders", "ShippedDate", false}};
  for (const Case& c : cases) {
    auto filter = [&](const std::string& prefix) {
      const std::string field = prefix + "[" + c.column + "]";
      return " WHERE " + field + " IS NULL" + (c.text ? " OR " + field + " = ''" : "");
    };
    const int64_t written = QueryCount(
        *session,
        "SELECT COUNT(*) FROM [Customers] INNER JOIN [Orders] ON [Customers].[CustomerID] = "
        "[Orders].[CustomerID]" +
            filter(std::string("[") + c.table + "]."));
    EXPECT_GT(written, 0) << c.column;
    EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM [Orders Qry]" + filter("")), written)
        << c.column;
  }
}

struct UnreadableCase {
  const char* file;
  const char* query;
  const char* reason;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.query; }

class MdbUnreadableQuery : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(MdbUnreadableQuery, SaysWhichAndWhy) {
  const UnreadableCase& c = GetParam();
  ZELVIK_SKIP_WITHOUT_TESTDATA(c.file);
  auto session = OpenTestdataMdb(c.file);
  try {
    session->Execute(std::string("SELECT TOP 1 * FROM [") + c.query + "]", {});
    ADD_FAILURE() << c.query << " was read";
  } catch (const Error& e) {
    EXPECT_NE(e.Description().find(std::string("the query '") + c.query + "' cannot be read"),
              std::string::npos)
        << e.Description();
    EXPECT_NE(e.Description().find(c.reason), std::string::npos) << e.Description();
  }
  // The session goes on.
  EXPECT_EQ(QueryCount(*session, "SELECT COUNT(*) FROM msysobjects WHERE Type = 5 AND name = ?",
                       {c.query}),
            1);
}

INSTANTIATE_TEST_SUITE_P(
    Testdata, MdbUnreadableQuery,
    ::testing::Values(
        UnreadableCase{"mdb/nwind.mdb", "Customers and Suppliers by City", "a union query"},
        UnreadableCase{"mdb/nwind.mdb", "Quarterly Orders by Product", "a crosstab query"},
        UnreadableCase{"mdb/nwind.mdb", "Employee Sales by Country",
                       "asks for the parameters [Beginning Date], [Ending Date]"},
        UnreadableCase{"mdb/nwind.mdb", "Invoices Filter", "form or report value"},
        UnreadableCase{"mdb/parameters.accdb", "SimpleInsert", "an append query"},
        UnreadableCase{"mdb/parameters.accdb", "update_Table1_text2", "an update query"}));

}  // namespace
}  // namespace zelvik::test
