#include <gtest/gtest.h>

#include "desktop/access/MdbTestSupport.h"

namespace zelvik::test {
namespace {

struct FieldCase {
  const char* file;
  const char* table;
  const char* column;
  int32_t type;
  int32_t definedSize;
  int precision;
  int scale;
};

void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.file << " " << c.table << "." << c.column;
}

class MdbField : public ::testing::TestWithParam<FieldCase> {};

// The sample query's fields describe the columns as the Jet provider does.
TEST_P(MdbField, ReportsJetMetadata) {
  const FieldCase& c = GetParam();
  ZELVIK_SKIP_WITHOUT_TESTDATA(c.file);
  auto session = OpenTestdataMdb(c.file);
  const ado::ResultSet result =
      session->Execute(std::string("SELECT TOP 1 * FROM [") + c.table + "]", {});
  for (const ado::ColumnInfo& column : result.columns) {
    if (column.name != c.column) continue;
    EXPECT_EQ(column.type, c.type);
    EXPECT_EQ(column.definedSize, c.definedSize);
    EXPECT_EQ(column.precision, c.precision);
    EXPECT_EQ(column.numericScale, c.scale);
    return;
  }
  ADD_FAILURE() << "no field " << c.column;
}

constexpr int na = 255;

// Table1 of these files has one column of each basic type; Jet 3 stores
// text sizes in characters, later formats in bytes.
#define BASIC_TYPES(file)                                                     \
  FieldCase{file, "Table1", "A", ado::adVarWChar, 50, na, na},                \
      FieldCase{file, "Table1", "B", ado::adVarWChar, 100, na, na},           \
      FieldCase{file, "Table1", "C", ado::adUnsignedTinyInt, 1, 3, na},       \
      FieldCase{file, "Table1", "D", ado::adSmallInt, 2, 5, na},              \
      FieldCase{file, "Table1", "E", ado::adInteger, 4, 10, na},              \
      FieldCase{file, "Table1", "F", ado::adDouble, 8, 15, na},               \
      FieldCase{file, "Table1", "G", ado::adDate, 8, na, na},                 \
      FieldCase{file, "Table1", "H", ado::adCurrency, 8, 19, na}, FieldCase { \
    file, "Table1", "I", ado::adBoolean, 2, na, na                            \
  }

INSTANTIATE_TEST_SUITE_P(Jet3, MdbField, ::testing::Values(BASIC_TYPES("mdb/testV1997.mdb")));
INSTANTIATE_TEST_SUITE_P(Jet4, MdbField, ::testing::Values(BASIC_TYPES("mdb/testV2000.mdb")));
INSTANTIATE_TEST_SUITE_P(Ace, MdbField, ::testing::Values(BASIC_TYPES("mdb/testV2010.accdb")));

INSTANTIATE_TEST_SUITE_P(
    OtherTypes, MdbField,
    ::testing::Values(
        FieldCase{"mdb/fixedNumericTestV2000.mdb", "test", "col2", ado::adNumeric, 19, 18, 0},
        FieldCase{"mdb/fixedNumericTestV2000.mdb", "test", "col1", ado::adLongVarWChar, 536870910,
                  na, na},
        FieldCase{"mdb/parameters.accdb", "tAbeLLa", "nDecPrec18_scala12", ado::adNumeric, 19, 18,
                  12},
        FieldCase{"mdb/parameters.accdb", "tAbeLLa", "text34", ado::adVarWChar, 34, na, na},
        FieldCase{"mdb/parameters.accdb", "tAbeLLa", "sing", ado::adSingle, 4, 7, na},
        FieldCase{"mdb/nwind.mdb", "Employees", "Photo", ado::adLongVarBinary, 1073741823, na, na},
        FieldCase{"mdb/nwind.mdb", "Employees", "Notes", ado::adLongVarWChar, 536870910, na, na},
        FieldCase{"mdb/testV1997.mdb", "Table4", "data", ado::adGUID, 16, na, na},
        FieldCase{"mdb/bigint.accdb", "Table", "Numeric", ado::adBigInt, 8, 19, na}));

}  // namespace
}  // namespace zelvik::test
