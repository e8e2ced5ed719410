#include <gtest/gtest.h>

#include "describe/DescribeFixtures.h"
#include "support/SqliteFile.h"
#include "validator/ValidatorHarness.h"
#include "zelvik/Describe.h"

namespace zelvik {
namespace {

using test::WrittenFields;

// Describes the source, then checks it against what was written.
class DescribeTest : public testing::Test {
 protected:
  std::string Describe(const std::string& path, int16_t type, DescribeOptions options = {}) {
    options.source = "Source;Data Source=" + path;
    options.type = type;
    return DescribeSource(options, &report_);
  }
  void ExpectItPasses(const std::string& configuration, const std::string& path,
                      const std::string& type) {
    harness_.WriteConfig(configuration);
    const test::Validation validation = harness_.Run("Source;Data Source=" + path, type);
    EXPECT_TRUE(validation.verdict);
    EXPECT_EQ(validation.records, std::vector<std::string>{});
  }

  test::TempDir dir_;
  test::ValidatorHarness harness_;
  DescribeReport report_;
};

TEST_F(DescribeTest, DatabaseColumnsAreWrittenAsTheChecksCompareThem) {
  const std::string path = test::CasesDatabase(dir_).string();
  const std::string configuration = Describe(path, 1);
  const char* boolean = "its type 11 (adBoolean, class none) belongs to none of the classes";
  const std::map<std::string, WrittenFields> expected = {
      {"Prices",
       {{"Amount", "DEC|0|12,3"},  // DECIMAL(p,s): precision and scale as reported
        {"Rate", "DEC|0|5,0"},
        {"Ratio", "DEC|0|15,255"},  // a double
        {"Code", "CHAR|0|8"},
        {"Fixed", "CHAR|0|3"},
        // A memo's size ends a check with an overflow, whatever is configured.
        {"",
         "comment: left out: column 'Note': its defined size 536870910 is more than a "
         "length can say (at most 32767) "},
        {"Day", "DATE|0|"},
        {"Count", "INT|0|"},
        {"Small", "INT|0|"},
        {"",
         std::string("comment: left out: column 'Flag': ") + boolean + " CHAR, DEC, INT and DATE "},
        {"",
         "comment: left out: column 'Big': its type 20 (adBigInt, class none) belongs to "
         "none of the classes CHAR, DEC, INT and DATE "},
        {"",
         "comment: left out: column 'Cost': its type 6 (adCurrency, class none) belongs to "
         "none of the classes CHAR, DEC, INT and DATE "},
        {"",
         "comment: left out: column 'Raw': its type 205 (adLongVarBinary, class none) "
         "belongs to none of the classes CHAR, DEC, INT and DATE "}}},
      // An empty text counts as the null check of a text column counts it,
      // and not in a number column.
      {"Holes",
       {{"WithNull", "CHAR|1|10"},
        {"OnlyEmpty", "CHAR|1|10"},
        {"Full", "CHAR|0|10"},
        {"NumberNull", "INT|1|"},
        {"EmptyInNumber", "INT|0|"}}},
      {"odd]name", {{"it's", "CHAR|0|5"}, {"a<b&\"c\"", "INT|0|"}, {"smile😀", "INT|0|"}}},
      {"客户 表", {{"姓名", "CHAR|0|20"}}},
      // Past the first rows: the counts of the whole table tell, each its own.
      {"LateNull", {{"v", "INT|1|"}, {"t", "CHAR|1|10"}, {"w", "INT|0|"}}},
      {"Cheap", {{"Code", "CHAR|0|8"}, {"Amount", "DEC|0|12,3"}}},
  };
  EXPECT_EQ(test::WrittenFacts(configuration), expected);
  EXPECT_EQ(report_.tables, 6u);
  EXPECT_EQ(report_.columns, 22u);
  EXPECT_EQ(report_.leftOut.size(), 5u);
  EXPECT_TRUE(report_.complete);
  ExpectItPasses(configuration, path, "1");

  DescribeOptions allow;
  allow.allowNulls = true;
  const std::string allowing = Describe(path, 1, allow);
  for (const auto& [table, fields] : test::WrittenFacts(allowing)) {
    for (const auto& [name, field] : fields) {
      if (!name.empty()) {
        EXPECT_NE(field.find("|1|"), std::string::npos) << table << "." << name;
      }
    }
  }
  ExpectItPasses(allowing, path, "1");
}

TEST_F(DescribeTest, Gb2312OutputIsReadBackByTheLoader) {
  const std::string path = test::CasesDatabase(dir_).string();
  DescribeOptions options;
  options.encoding = "gb2312";
  const std::string configuration = Describe(path, 1, options);
  EXPECT_TRUE(configuration.starts_with("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"))
      << configuration.substr(0, 60);
  // 客户 表 and 姓名 in GB2312; the emoji that it lacks as a character reference.
  EXPECT_NE(configuration.find("OuterSourcetable=\"\xBF\xCD\xBB\xA7 \xB1\xED\""),
            std::string::npos);
  EXPECT_NE(configuration.find("outersource=\"\xD0\xD5\xC3\xFB\""), std::string::npos);
  EXPECT_NE(configuration.find("outersource=\"smile&#128512;\""), std::string::npos);
  EXPECT_EQ(test::WrittenFacts(configuration), test::WrittenFacts(Describe(path, 1)));
  ExpectItPasses(configuration, path, "1");
}

TEST_F(DescribeTest, SheetsAreWrittenAsTheSheetChecksFindThem) {
  const std::string path = test::CasesWorkbook(dir_).string();
  const std::string configuration = Describe(path, 2);
  const std::map<std::string, WrittenFields> expected = {
      // The header is the first row with cells; no length is compared.
      {"Late Start",
       {{"Name", "CHAR|0|"}, {"Amount", "DEC|0|"}, {"Day", "DATE|0|"}, {"Maybe", "CHAR|1|"}}},
      {"O'Brien & <Co>",
       {{"it's", "CHAR|0|"},
        {"a&b", "DEC|0|"},
        {"",
         "comment: left out: column 'Flag': its type 11 (adBoolean, class none) belongs to "
         "none of the classes CHAR, DEC, INT and DATE "}}},
      {"客户", {{"姓名", "CHAR|0|"}}},  // a header only
  };
  EXPECT_EQ(test::WrittenFacts(configuration), expected);
  EXPECT_TRUE(report_.complete);
  ExpectItPasses(configuration, path, "2");
}

TEST_F(DescribeTest, TablesOptionNamesTheTablesInItsOrder) {
  const std::string path = test::CasesDatabase(dir_).string();
  DescribeOptions options;
  options.tables = {"holes", "Nowhere", "Cheap"};
  const std::map<std::string, WrittenFields> facts = test::WrittenFacts(Describe(path, 1, options));
  ASSERT_EQ(facts.size(), 3u);
  EXPECT_EQ(facts.at("holes").size(), 5u);  // Jet finds names without regard to case
  EXPECT_EQ(facts.at("Cheap").size(), 2u);
  EXPECT_EQ(facts.at(""), (WrittenFields{{"",
                                          " left out: table 'Nowhere': the existence check "
                                          "counts 0 objects of this name, not one "}}));
  ASSERT_EQ(report_.leftOut.size(), 1u);
  EXPECT_EQ(report_.leftOut[0].table, "Nowhere");
}

TEST_F(DescribeTest, NamesNoXmlFileCanHoldAreLeftOut) {
  // Any of them written would make the loader refuse the whole file.
  const std::string path = test::CreateSqliteFile(dir_ / "names.db",
                                                  "CREATE TABLE \"ctl\x01table\" (a INTEGER);"
                                                  "CREATE TABLE \"bad\xfftable\" (a INTEGER);"
                                                  "CREATE TABLE Cols (\"ctl\x02"
                                                  "col\" INTEGER, "
                                                  "\"bad\xfe col\" INTEGER, ok INTEGER);")
                               .string();
  const std::string configuration = Describe(path, 1);
  const std::map<std::string, WrittenFields> expected = {
      {"",
       {{"",
         " left out: table 'ctl\\u0001table': its name holds \\u0001, which no XML file can "
         "hold "},
        {"",
         " left out: table 'bad\\xfftable': its name holds \\xff, which no XML file can "
         "hold "}}},
      {"Cols",
       {{"",
         "comment: left out: column 'ctl\\u0002col': its name holds \\u0002, which no XML "
         "file can hold "},
        {"",
         "comment: left out: column 'bad\\xfe col': its name holds \\xfe, which no XML file "
         "can hold "},
        {"ok", "INT|0|"}}},
  };
  EXPECT_EQ(test::WrittenFacts(configuration), expected);
  EXPECT_TRUE(report_.complete);
  ExpectItPasses(configuration, path, "1");
}

TEST_F(DescribeTest, ASourceThatCannotBeReadDescribesNothing) {
  const struct {
    std::string source;
    int16_t type;
    std::string says;
  } cases[] = {
      {"Source;Data Source=" + (dir_ / "none.db").string(), 1, "does not open"},
      {"Source;Data Source=" + test::CasesDatabase(dir_).string(), 2, "does not open"},
      {"Source;Server=127.0.0.1", 0, "the source description is refused"},
      {"Source;Data Source=x", 7, "the source description is refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    DescribeOptions options;
    options.source = c.source;
    options.type = c.type;
    try {
      DescribeSource(options);
      ADD_FAILURE() << "described";
    } catch (const SourceUnreadable& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace zelvik
