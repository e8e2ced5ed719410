/*
 * Checks how the validator reads ETLConfig.xml: which files it accepts, which elements count as
 * facts and column definitions, and what it records when something is wrong. Most cases sit in one
 * table; each gets a new harness directory with a small SQLite source and, where the case has one,
 * a configuration, and the records and verdict of the run are compared. A second test puts unusual
 * kinds and sizes of file in the configuration's place. The last one looks inside the validator
 * through its peer, at the path and the fact nodes it loaded.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;

// A record is one string of five parts joined by bars: kind, value, table, column and message. An
// empty list goes with a true verdict in the cases below.
struct ConfigCase {
  const char* name;
  std::optional<std::string> config;  // nullopt: no file at all
  bool verdict;
  std::vector<std::string> records;
  friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigurationTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigurationTest, ReadsFactsAndColumnDefinitions) {
  const ConfigCase& c = GetParam();
  test::ValidatorHarness harness;
  test::CreateSqliteFile(harness.Dir() / "shop.db",
                         "CREATE TABLE Orders (Id INTEGER, Region VARCHAR(15));"
                         "INSERT INTO Orders VALUES (1, 'North');");
  // nullopt leaves the directory without a file, while an empty string writes an empty one. Both
  // cases expect <00003>.
  if (c.config) harness.WriteConfig(*c.config);
  test::Validation result =
      harness.Run("S;Data Source=" + (harness.Dir() / "shop.db").string(), "1");
  EXPECT_EQ(result.records, c.records);
  EXPECT_EQ(result.verdict, c.verdict);
}

// A definition that Orders satisfies, so a case can add it without expecting a record for it.
const std::string kIdColumn = FieldXml("Id", "INT", "0", "");
// Orders has the columns Id and Region, so a definition that asks for Nope gives this record.
const std::string kMissing = "C||Orders|Nope|<S00099>Orders<00025>Nope！";
// Expected where a definition lacks an attribute that the check needs. The record is of the kind
// for the source and names neither table nor column.
const std::string kTableCheckFailed = "S|conn|||<00012><00013>";

// Facts are found at any depth, even as the document element, but column definitions must be
// direct children of their fact: the field inside <x> is passed over. Names and values are
// compared with letter case, so <Fact> is no fact and "notake" does not exempt a field as "NOTAKE"
// does. A file that cannot be parsed gives <00003>, one that parses without a fact <00004>. Two
// facts on one table are not merged, and the same record comes twice.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigurationTest,
    testing::Values(
        ConfigCase{"FactNestedThreeLevels",
                   "<a><b><c>" + Fact("Orders", kIdColumn) + "</c></b></a>",
                   true,
                   {}},
        ConfigCase{"DocumentElementIsTheFact", Fact("Orders", kIdColumn), true, {}},
        ConfigCase{"FactInOtherLetterCaseIsNoFact",
                   "<ETL><Fact OuterSourcetable=\"Orders\"/><FACT/></ETL>",
                   false,
                   {"S|file|||<00004>"}},
        ConfigCase{"NoFacts", "<ETL><table/></ETL>", false, {"S|file|||<00004>"}},
        ConfigCase{"MissingFile", std::nullopt, false, {"S|file|||<00003>"}},
        ConfigCase{"EmptyFile", "", false, {"S|file|||<00003>"}},
        ConfigCase{"NotWellFormed",
                   "<ETL><fact OuterSourcetable=\"Orders\"></ETL>",
                   false,
                   {"S|file|||<00003>"}},
        ConfigCase{"InternalDtdSubsetIsRefused",
                   "<!DOCTYPE ETL [<!ENTITY t \"Orders\">]><ETL><fact OuterSourcetable=\"&t;\"/>"
                   "</ETL>",
                   false,
                   {"S|file|||<00003>"}},
        ConfigCase{"NotakeNeedsNoOtherAttribute",
                   Config(Fact("Orders", "<field caltype=\"NOTAKE\"/>" + kIdColumn)),
                   true,
                   {}},
        ConfigCase{"LowerCaseNotakeIsChecked",
                   Config(Fact("Orders", "<field caltype=\"notake\"/>")),
                   false,
                   {kTableCheckFailed}},
        ConfigCase{"FieldWithoutCaltypeFails",
                   Config(Fact("Orders",
                               "<field outersource=\"Id\" sourcetype=\"INT\" "
                               "isnull=\"0\" length=\"\"/>")),
                   false,
                   {kTableCheckFailed}},
        ConfigCase{"CheckedColumnNeedsLengthEvenWhenUnused",
                   Config(Fact("Orders",
                               "<field caltype=\"\" outersource=\"Id\" "
                               "sourcetype=\"INT\" isnull=\"0\"/>")),
                   false,
                   {kTableCheckFailed}},
        ConfigCase{"OtherChildrenAreIgnored",
                   Config(Fact("Orders",
                               "<Field outersource=\"Nope\"/><column caltype=\"\" "
                               "outersource=\"Nope\"/><!-- c -->text<x><field "
                               "caltype=\"\" outersource=\"Nope\"/></x>")),
                   true,
                   {}},
        ConfigCase{"DimfieldIsAColumnDefinition",
                   Config(Fact("Orders",
                               "<dimfield caltype=\"x\" outersource=\"Nope\" "
                               "sourcetype=\"INT\" isnull=\"1\" length=\"\"/>")),
                   false,
                   {kMissing}},
        ConfigCase{"TwoFactsOnOneTableBothReport",
                   Config(Fact("Orders", FieldXml("Nope", "INT", "1", "")) +
                          Fact("Orders", FieldXml("Nope", "INT", "1", ""))),
                   false,
                   {kMissing, kMissing}}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

// The configuration is read only when it is a regular file of a sane size:
// a FIFO would block the read, a device or a huge file exhaust memory.
TEST(Configuration, OnlyARegularFileOfSaneSizeIsRead) {
  const std::string fact = Fact("Orders", kIdColumn);
  // Comments of 1 KiB, none longer than libxml2 takes.
  const auto padded = [&](size_t kibibytes) {
    std::string text = "<ETL>" + fact;
    // Each comment is 4 + 1017 + 3 = 1024 bytes. 16 << 10 of them make 16 MiB, which the fact and
    // the root element push over the limit; 15 << 10 make 15 MiB and stay below it.
    for (size_t i = 0; i < kibibytes; ++i) text += "<!--" + std::string(1017, 'x') + "-->";
    return text + "</ETL>";
  };
  // No verdict is listed, as it follows from the records: true when none are expected.
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::vector<std::string> records;
  } cases[] = {
      {"fifo",
       [](const auto& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       {"S|file|||<00003>"}},
      {"device",
       [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
       {"S|file|||<00003>"}},
      {"over_16_MiB",
       [&](const auto& path) { std::ofstream(path) << padded(16 << 10); },
       {"S|file|||<00003>"}},
      {"under_16_MiB", [&](const auto& path) { std::ofstream(path) << padded(15 << 10); }, {}},
  };
  for (const auto& c : cases) {
    // A new directory for each case, because mkfifo and create_symlink fail when the path already
    // exists.
    test::ValidatorHarness harness;
    test::CreateSqliteFile(harness.Dir() / "shop.db", "CREATE TABLE Orders (Id INTEGER);");
    // Puts the file under the name the validator looks for, before the run.
    c.make(harness.Dir() / "ETLConfig.xml");
    const test::Validation result =
        harness.Run("S;Data Source=" + (harness.Dir() / "shop.db").string(), "1");
    EXPECT_EQ(result.records, c.records) << c.name;
    EXPECT_EQ(result.verdict, c.records.empty()) << c.name;
  }
}

TEST(Configuration, FileIsETLConfigInTheSystemDirectory) {
  test::ValidatorHarness harness;
  // The second fact lies one level deeper, to show that the nodes come in document order whatever
  // their depth.
  harness.WriteConfig(Config(Fact("A", "") + "<x>" + Fact("B", "") + "</x>"));
  auto validator = MakeRef<ValidateDataSource>();
  // The description is empty because this test loads the configuration and opens no source.
  validator->InitializePara("", "1", "zh-CN", MakeRef<xml::Document>());
  ValidateDataSourcePeer peer(*validator);
  // Fills the nodes and the path read below, so the test stops here if it fails.
  ASSERT_TRUE(peer.LoadEtlConfig());
  EXPECT_EQ(peer.ConfigFilePath(), (harness.Dir() / "ETLConfig.xml").string());
  // Guards the two index accesses that follow.
  ASSERT_EQ(peer.FactNodes().size(), 2u);
  EXPECT_EQ(peer.FactNodes()[0].GetAttribute("OuterSourcetable"), "A");
  EXPECT_EQ(peer.FactNodes()[1].GetAttribute("OuterSourcetable"), "B");
}

}  // namespace
}  // namespace zelvik::validator
