/*
 * Checks how a source type and a description become an OLE DB connection string, or a record that
 * says why not. A description is a row of pieces split at semicolons and read by position: piece 0
 * is skipped, types "1" and "2" take a path from the next piece, and type "0" takes server,
 * database, user and password from the next four. Each case builds its string in a new validator,
 * and the string, the server, the database and the records are compared.
 */
#include <gtest/gtest.h>

#include "support/RegisteredEnvironment.h"
#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

// Server and database are listed apart from the string because a failed build can still leave them
// set.
struct ConnectionCase {
  const char* name;
  const char* type;
  const char* description;
  std::string connectionString;
  std::string server;
  std::string database;
  std::vector<std::string> records;
  friend void PrintTo(const ConnectionCase& c, std::ostream* os) { *os << c.name; }
};

// A plain pointer, so it has to become a std::string before text can be added to it.
const char* const kJet = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";

class ConnectionStringTest : public testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionStringTest, BuildsTheStringOrRecordsWhyNot) {
  test::UseMarkedCatalogue();
  const ConnectionCase& c = GetParam();
  auto validator = MakeRef<ValidateDataSource>();
  auto document = MakeRef<xml::Document>();
  document->LoadXml("<root></root>");
  // The document is handed over here, and the records that the build leaves in it are read back at
  // the end.
  validator->InitializePara(c.description, c.type, "zh-CN", document);
  ValidateDataSourcePeer peer(*validator);
  peer.BuildConnectionString();
  EXPECT_EQ(peer.SourceConnString(), c.connectionString);
  EXPECT_EQ(peer.SourceServer(), c.server);
  EXPECT_EQ(peer.SourceDatabase(), c.database);
  EXPECT_EQ(test::Records(*document), c.records);
}

// Shared by two cases whose descriptions differ in labels alone and must give the same string.
const std::string kFileMdb =
    std::string(kJet) + "/d/a.mdb;Mode=ReadWrite;Persist Security Info=False";

// A value is the text between the first and the second equals sign, blanks kept: "b=Sales=x" gives
// Sales, "c= u " gives " u " and "d==" an empty password. Pieces beyond those needed are ignored.
// A value that starts with a brace or a quote is wrapped in braces in the string, so "{u" becomes
// "{{u}", while the server and database fields keep it as written; "p}" does not start with one
// and stays bare. With the password piece missing the string stays empty, yet srv and db are
// already set. The type is compared as exact text, so "01" is unknown.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, ConnectionStringTest,
    testing::Values(
        ConnectionCase{
            "DesktopFile", "1", "anything;Data Source=/d/a.mdb", kFileMdb, "", "/d/a.mdb", {}},
        ConnectionCase{"Workbook",
                       "2",
                       "x;p=/d/b.xls;ignored=1",
                       "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/b.xls;Extended "
                       "Properties=Excel 8.0;",
                       "",
                       "/d/b.xls",
                       {}},
        ConnectionCase{"LabelsDoNotMatterPieceZeroNeedsNoEquals",
                       "1",
                       "no equals here;=/d/a.mdb",
                       kFileMdb,
                       "",
                       "/d/a.mdb",
                       {}},
        ConnectionCase{"ServerValuesGoInTheirOwnOrder",
                       "0",
                       "S;Server=db1,1433;Database=Sales;User=sa;Password=p w;extra=1",
                       "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Password=p "
                       "w;Initial Catalog=Sales;Data Source=db1,1433",
                       "db1,1433",
                       "Sales",
                       {}},
        ConnectionCase{"EmptyValueAndCutAtSecondEquals",
                       "0",
                       "S;a=;b=Sales=x;c= u ;d==",
                       "Provider=SQLOLEDB.1;Persist Security Info=False;User ID= u "
                       ";Password=;Initial Catalog=Sales;Data Source=",
                       "",
                       "Sales",
                       {}},
        // Unbraced, the user's brace would swallow the password key and the
        // password would show in every description of the connection.
        ConnectionCase{"PieceStartingWithBraceOrQuoteIsBraced",
                       "0",
                       "S;a={srv;b=\"db;c={u;d=p}",
                       "Provider=SQLOLEDB.1;Persist Security Info=False;User ID={{u};Password=p}"
                       ";Initial Catalog={\"db};Data Source={{srv}",
                       "{srv",
                       "\"db",
                       {}},
        ConnectionCase{"FilePathStartingWithQuoteIsBraced",
                       "1",
                       "S;Data Source='/d/a.mdb",
                       std::string(kJet) + "{'/d/a.mdb};Mode=ReadWrite;Persist Security Info=False",
                       "",
                       "'/d/a.mdb",
                       {}},
        ConnectionCase{"ServerDescriptionTooShortKeepsEarlierPieces",
                       "0",
                       "S;a=srv;b=db;c=u",
                       "",
                       "srv",
                       "db",
                       {"S|para|||<00002>"}},
        ConnectionCase{"PieceWithoutEquals", "1", "S;/d/a.mdb", "", "", "", {"S|para|||<00002>"}},
        ConnectionCase{"EmptyPiece", "2", "S;;x=1", "", "", "", {"S|para|||<00002>"}},
        ConnectionCase{"EmptyDescriptionServer", "0", "", "", "", "", {"S|para|||<00002>"}},
        ConnectionCase{"EmptyDescriptionFile", "1", "", "", "", "", {"S|para|||<00002>"}},
        ConnectionCase{"EmptyDescriptionWorkbook", "2", "", "", "", "", {"S|para|||<00002>"}},
        ConnectionCase{"UnknownType", "3", "S;a=b", "", "", "", {"S|para|||<00001>"}},
        ConnectionCase{"TypeWithLeadingBlank", " 1", "S;a=b", "", "", "", {"S|para|||<00001>"}},
        ConnectionCase{"TypeWithLeadingZero", "01", "S;a=b", "", "", "", {"S|para|||<00001>"}}),
    [](const testing::TestParamInfo<ConnectionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelvik::validator
