#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validator/Detail.h"
#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

// What each record's detail says; "{dir}" stands for the test's folder.
struct DetailCase {
  const char* name;
  std::string type;
  std::string description;
  std::string config;  // ETLConfig.xml as written; empty: none
  std::vector<std::string> details;
  friend void PrintTo(const DetailCase& c, std::ostream* os) { *os << c.name; }
};

class DetailTest : public testing::TestWithParam<DetailCase> {};

TEST_P(DetailTest, EachRecordKeepsWhatCausedIt) {
  const DetailCase& c = GetParam();
  test::ValidatorHarness harness;
  const std::string dir = harness.Dir().Path().string();
  test::CreateSqliteFile(harness.Dir() / "shop.db",
                         "CREATE TABLE Customers (Id INTEGER, Name VARCHAR(40), Note TEXT);"
                         "INSERT INTO Customers VALUES (1, '', NULL);");
  if (!c.config.empty()) harness.WriteConfig(c.config);
  test::Validation result = harness.Run(test::WithDir(c.description, dir), c.type);
  ASSERT_EQ(result.details.size(), result.records.size());
  ASSERT_EQ(result.details.size(), c.details.size()) << testing::PrintToString(result.records);
  for (size_t i = 0; i < c.details.size(); ++i) {
    EXPECT_NE(result.details[i].find(test::WithDir(c.details[i], dir)), std::string::npos)
        << result.records[i] << "\n"
        << result.details[i];
  }
}

const std::string kShop = "S;Data Source={dir}/shop.db";

INSTANTIATE_TEST_SUITE_P(
    Records, DetailTest,
    testing::Values(
        DetailCase{"UnknownSourceType",
                   "7",
                   kShop,
                   "",
                   {"the source type is '7'; only 0 (a database server)"}},
        DetailCase{"DescriptionWithoutTheDatabasePiece",
                   "0",
                   "S;Server=db",
                   "",
                   {"the source description has no piece 2 (the database) of the form "
                    "label=value"}},
        DetailCase{"MissingFile",
                   "1",
                   "S;Data Source={dir}/gone.mdb",
                   "",
                   {"the source did not open: Microsoft.Jet.OLEDB.4.0: the file '{dir}/gone.mdb'"}},
        DetailCase{"NoConfiguration", "1", kShop, "", {"cannot load {dir}/ETLConfig.xml: "}},
        DetailCase{"ConfigurationThatDoesNotParse",
                   "1",
                   kShop,
                   "<ETL>\n<fact>\n</ETL>",
                   {"(line 3, column "}},
        DetailCase{"ConfigurationWithoutFacts",
                   "1",
                   kShop,
                   "<ETL/>",
                   {"{dir}/ETLConfig.xml has no fact element"}},
        DetailCase{"MissingTableAndColumn",
                   "1",
                   kShop,
                   Config(Fact("Ghost", "") + Fact("Customers", FieldXml("Nope", "INT", "1", ""))),
                   {"the source has 0 tables or queries named 'Ghost', not one",
                    "the table's columns are 'Id', 'Name', 'Note'"}},
        DetailCase{"NearNamesOfAMissingTableAndColumn",
                   "1",
                   kShop,
                   Config(Fact("customer", FieldXml("Id", "INT", "1", "")) +
                          Fact("Customers", FieldXml("Nam", "CHAR", "1", "40"))),
                   {"named 'customer', not one; the nearest: 'Customers'",
                    "the table's columns are 'Id', 'Name', 'Note'; the nearest: 'Name'"}},
        DetailCase{"MismatchAndForbiddenNulls",
                   "1",
                   kShop,
                   Config(Fact("Customers", FieldXml("Name", "CHAR", "0", "50") +
                                                FieldXml("Id", "DATE", "0", "") +
                                                FieldXml("Id", "DEC", "0", "10,0"))),
                   {"the source has type 202 (adVarWChar, class CHAR), defined size 40; the "
                    "configuration asks for CHAR with length '50'",
                    "the source has type 3 (adInteger, class INT); the configuration asks for DATE",
                    "the source has type 3 (adInteger, class INT), precision 10, scale 255; the "
                    "configuration asks for DEC with length '10,0'"}},
        DetailCase{"UnknownClassNamesItsColumn",
                   "1",
                   kShop,
                   Config(Fact("Customers", FieldXml("Id", "TEXT", "0", ""))),
                   {"table 'Customers' (fact 1 of 1), column 'Id': the sourcetype 'TEXT' is none "
                    "of CHAR, DEC, INT and DATE"}},
        DetailCase{"NullsOfAColumn",
                   "1",
                   kShop,
                   Config(Fact("Customers", FieldXml("Name", "CHAR", "0", "40"))),
                   {"rows with a null or an empty text: 1, where the configuration forbids them"}},
        DetailCase{"FailureNamesTheFactAndColumn",
                   "1",
                   kShop,
                   Config(Fact("Customers", FieldXml("Id", "INT", "1", "")) +
                          Fact("Customers", FieldXml("Name", "CHAR", "0", "forty"))),
                   {"checking table 'Customers' (fact 2 of 2), column 'Name' failed: Type "
                    "mismatch"}},
        // The table checks' own handler fails to close a connection that did
        // not open; the driver's record says so, the one before says why.
        DetailCase{"FailureInsideTheTableChecksHandler",
                   "1",
                   kShop,
                   Config("<ETL><fact/></ETL>"),
                   {"checking fact 1 of 1 failed: ",
                    "the table checks failed while they handled a failure: The connection is not "
                    "open"}}),
    [](const testing::TestParamInfo<DetailCase>& info) { return info.param.name; });

struct NearCase {
  std::string wanted;
  std::vector<std::string> names;
  std::string said;
};

enum class Edit { Change, Insert, Drop };

// `name` with `count` edits, one at every `step`-th letter from the first.
std::string Edited(std::string name, size_t count, size_t step, Edit edit) {
  for (size_t i = count; i-- > 0;) {
    if (edit == Edit::Change) name[i * step] = '#';
    if (edit == Edit::Insert) name.insert(i * step, 1, '#');
    if (edit == Edit::Drop) name.erase(i * step, 1);
  }
  return name;
}

TEST(NearNamesTest, NamesAFewLettersAwayOrHoldingTheNameNearestFirst) {
  // 30 letters: ten edits are near, eleven are not, wherever they fall.
  const std::string longName = "abcdefghijklmnopqrstuvwxyz0123";
  const std::string tenChanged = Edited(longName, 10, 3, Edit::Change);
  const std::string tenInserted = Edited(longName, 10, 3, Edit::Insert);
  const std::string tenDropped = Edited(longName, 10, 2, Edit::Drop);
  const std::string nearLongest(240, 'q');
  const std::vector<NearCase> cases = {
      {"Orders", {"Customers", "Products"}, ""},
      {"Orders",
       {"Order", "OrderItems", "Orders2024", "Ordrs", "Shippers"},
       "; the nearest: 'Order', 'Ordrs', 'Orders2024'"},
      {"ЦЕНА", {"Цены", "Количество"}, "; the nearest: 'Цены'"},
      {"Amount", {"amount"}, ""},
      {"id", {"ID2", "Idx", "Name"}, "; the nearest: 'ID2', 'Idx'"},
      {"ab", {"abc", "b"}, "; the nearest: 'abc', 'b'"},
      {"Anything", {}, ""},
      {longName,
       {Edited(longName, 11, 2, Edit::Change), tenChanged, Edited(longName, 11, 2, Edit::Insert),
        tenInserted, Edited(longName, 11, 2, Edit::Drop), tenDropped},
       "; the nearest: " + Quoted(tenChanged) + ", " + Quoted(tenInserted) + ", " +
           Quoted(tenDropped)},
      // Held in it, however far away.
      {longName, {longName.substr(5, 12)}, "; the nearest: " + Quoted(longName.substr(5, 12))},
      // Names longer than any source's are not compared.
      {nearLongest, {nearLongest + "q"}, "; the nearest: " + Quoted(nearLongest + "q")},
      {std::string(300, 'q'), {std::string(299, 'q')}, ""},
      {"qqqq", {std::string(300, 'q'), "qqqqq"}, "; the nearest: 'qqqqq'"},
  };
  for (const NearCase& c : cases) {
    EXPECT_EQ(NearNames(c.names).To(c.wanted), c.said) << c.wanted;
  }
}

TEST(DetailPasswordTest, DetailsNeverShowTheSourcesPassword) {
  test::ValidatorHarness harness;
  auto validator = MakeRef<ValidateDataSource>();
  auto document = MakeRef<xml::Document>();
  document->LoadXml("<root></root>");
  validator->InitializePara("S;Server=db;Database=Sales;User=etl;Password=Zq7-secret", "0", "",
                            document);
  ValidateDataSourcePeer(*validator).BuildConnectionString();
  validator->CreateErrorInfoNode("S", "conn", "", "", "", "login Zq7-secret refused (Zq7-secret)");
  EXPECT_EQ(validator->RecordDetails(), std::vector<std::string>{"login *** refused (***)"});
}

}  // namespace
}  // namespace zelvik::validator
