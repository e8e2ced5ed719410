#include <gtest/gtest.h>
#include <iconv.h>

#include "describe/DescribeFixtures.h"
#include "validator/ValidatorHarness.h"
#include "zelvik/Describe.h"

namespace zelvik {
namespace {

std::string Converted(const std::string& text, const char* from, const char* to) {
  iconv_t convert = iconv_open(to, from);
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* at = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(convert, &in, &inLeft, &at, &outLeft);
  iconv_close(convert);
  if (done == static_cast<size_t>(-1)) throw std::runtime_error("cannot convert");
  out.resize(out.size() - outLeft);
  return out;
}
std::string Gbk(const std::string& utf8) { return Converted(utf8, "UTF-8", "GBK"); }
std::string Utf8(const std::string& gbk) { return Converted(gbk, "GBK", "UTF-8"); }

// A configuration of the cases database with one mistake of each kind.
const char* const kWrong = R"(<?xml version="1.0" encoding="GB2312"?>
<!-- The load of the cases. -->
<ETLConfig>
  <facts>
    <fact name="PriceFact" OuterSourcetable="Prices" extra="kept">
      <!-- amounts -->
      <field caltype="SUM" outersource="Amount" sourcetype="DEC" isnull="0" length="10,2"/>
      <dimfield caltype="" outersource="code" sourcetype="char" isnull="0" length="8"/>
      <field caltype="" outersource="Day" sourcetype="INT" isnull="1" length=""/>
      <field caltype="" outersource="Gone" sourcetype="INT" isnull="0" length=""/>
      <field caltype="NOTAKE" outersource="Vanished"/>
      <field caltype="" outersource="Flag" sourcetype="INT" isnull="0" length=""/>
    </fact>
    <fact OuterSourcetable="Holes">
      <field caltype="" outersource="WithNull" sourcetype="CHAR" isnull="0" length="10"/>
      <field caltype="" outersource="Full" sourcetype="CHAR" isnull="0" length="9"/>
    </fact>
    <fact OuterSourcetable="Shipments">
      <field caltype="" outersource="ID" sourcetype="INT" isnull="0" length=""/>
    </fact>
    <fact OuterSourcetable="客户 表">
      <field caltype="" outersource="姓名" sourcetype="CHAR" isnull="0" length="20"/>
    </fact>
  </facts>
</ETLConfig>
)";

// Only what the source contradicts has moved; the rest stands as it was.
const char* const kUpdated = R"(<?xml version="1.0" encoding="GB2312"?>
<!-- The load of the cases. -->
<ETLConfig>
  <facts>
    <fact name="PriceFact" OuterSourcetable="Prices" extra="kept">
      <!-- amounts -->
      <field caltype="SUM" outersource="Amount" sourcetype="DEC" isnull="0" length="12,3"/>
      <dimfield caltype="" outersource="code" sourcetype="char" isnull="0" length="8"/>
      <field caltype="" outersource="Day" sourcetype="DATE" isnull="1" length=""/>
      <field caltype="NOTAKE" outersource="Vanished"/>
      <!-- left out: column 'Flag': its type 11 (adBoolean, class none) belongs to none of the classes CHAR, DEC, INT and DATE: <field caltype="" outersource="Flag" sourcetype="INT" isnull="0" length=""/> -->
      <field caltype="" outersource="Rate" sourcetype="DEC" isnull="0" length="5,0"/>
      <field caltype="" outersource="Ratio" sourcetype="DEC" isnull="0" length="15,255"/>
      <field caltype="" outersource="Fixed" sourcetype="CHAR" isnull="0" length="3"/>
      <field caltype="" outersource="Count" sourcetype="INT" isnull="0" length=""/>
      <field caltype="" outersource="Small" sourcetype="INT" isnull="0" length=""/>
    </fact>
    <fact OuterSourcetable="Holes">
      <field caltype="" outersource="WithNull" sourcetype="CHAR" isnull="1" length="10"/>
      <field caltype="" outersource="Full" sourcetype="CHAR" isnull="0" length="10"/>
      <field caltype="" outersource="OnlyEmpty" sourcetype="CHAR" isnull="1" length="10"/>
      <field caltype="" outersource="NumberNull" sourcetype="INT" isnull="1" length=""/>
      <field caltype="" outersource="EmptyInNumber" sourcetype="INT" isnull="0" length=""/>
    </fact>
    <fact OuterSourcetable="客户 表">
      <field caltype="" outersource="姓名" sourcetype="CHAR" isnull="0" length="20"/>
    </fact>
  </facts>
</ETLConfig>
)";

class UpdateTest : public testing::Test {
 protected:
  UpdateTest() : path_(test::CasesDatabase(dir_).string()) {}

  std::string Update(const std::string& bytes, bool keepMissing = false) {
    DescribeOptions options;
    options.source = "Source;Data Source=" + path_;
    options.update = bytes;
    options.keepMissing = keepMissing;
    return DescribeSource(options, &report_);
  }
  std::vector<std::string> Changes() const {
    std::vector<std::string> lines;
    for (const ConfigurationChange& c : report_.changes) {
      lines.push_back(c.fact + "|" + c.field + "|" + c.what + "|" + c.from + "|" + c.to);
    }
    return lines;
  }

  test::TempDir dir_;
  std::string path_;
  DescribeReport report_;
};

TEST_F(UpdateTest, ChangesOnlyWhatTheSourceContradicts) {
  const std::string updated = Update(Gbk(kWrong));
  EXPECT_EQ(Utf8(updated), kUpdated);
  const std::string boolean =
      "its type 11 (adBoolean, class none) belongs to none of the classes CHAR, DEC, INT and DATE";
  EXPECT_EQ(Changes(), (std::vector<std::string>{
                           "Prices|Amount|length|10,2|12,3",
                           "Prices|Day|sourcetype|INT|DATE",
                           "Prices|Gone|field removed|field|",
                           "Prices|Flag|field left out|field|" + boolean,
                           "Prices|Rate|field added||DEC 5,0, isnull 0",
                           "Prices|Ratio|field added||DEC 15,255, isnull 0",
                           "Prices|Fixed|field added||CHAR 3, isnull 0",
                           "Prices|Count|field added||INT, isnull 0",
                           "Prices|Small|field added||INT, isnull 0",
                           "Holes|WithNull|isnull|0|1",
                           "Holes|Full|length|9|10",
                           "Holes|OnlyEmpty|field added||CHAR 10, isnull 1",
                           "Holes|NumberNull|field added||INT, isnull 1",
                           "Holes|EmptyInNumber|field added||INT, isnull 0",
                           std::string("Shipments||fact removed|the existence check counts 0 "
                                       "objects of this name, not one|"),
                       }));
  EXPECT_TRUE(report_.complete);

  test::ValidatorHarness harness;
  harness.WriteConfig(updated);
  const test::Validation validation = harness.Run("Source;Data Source=" + path_, "1");
  EXPECT_TRUE(validation.verdict);
  EXPECT_EQ(validation.records, std::vector<std::string>{});

  // What agrees with the source is left alone, byte for byte.
  EXPECT_EQ(Update(updated), updated);
  EXPECT_EQ(Changes(), std::vector<std::string>{});
}

TEST_F(UpdateTest, KeepsTheFilesLineBreaksAndByteOrderMark) {
  // As a file written on Windows may be.
  const auto written = [](std::string text, const std::string& mark, const std::string& lineBreak) {
    text.replace(text.find("GB2312"), 6, "UTF-8");
    std::string bytes = mark;
    for (char c : text) bytes += c == '\n' ? lineBreak : std::string(1, c);
    return bytes;
  };
  const std::pair<std::string, std::string> forms[] = {
      {"", "\r\n"}, {"\xEF\xBB\xBF", "\n"}, {"\xEF\xBB\xBF", "\r\n"}};
  for (const auto& [mark, lineBreak] : forms) {
    SCOPED_TRACE(testing::PrintToString(mark + lineBreak));
    EXPECT_EQ(Update(written(kWrong, mark, lineBreak)), written(kUpdated, mark, lineBreak));
  }
}

TEST_F(UpdateTest, KeepMissingKeepsTheFactOfAGoneTable) {
  const std::string updated = Utf8(Update(Gbk(kWrong), true));
  EXPECT_NE(updated.find("<fact OuterSourcetable=\"Shipments\">\n"
                         "      <field caltype=\"\" outersource=\"ID\" sourcetype=\"INT\" "
                         "isnull=\"0\" length=\"\"/>\n    </fact>"),
            std::string::npos)
      << updated;
  for (const std::string& change : Changes()) EXPECT_FALSE(change.starts_with("Shipments|"));
}

TEST_F(UpdateTest, AConfigurationThatCannotBeParsedIsRefusedWithItsLineAndColumn) {
  try {
    Update("<ETLConfig>\n  <fact OuterSourcetable=\"Prices\">\n</ETLConfig>\n");
    ADD_FAILURE() << "updated";
  } catch (const SourceUnreadable& error) {
    ADD_FAILURE() << "the source was read first: " << error.what();
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), errc::XmlParse);
    EXPECT_NE(std::string(error.what()).find("(line 3, column "), std::string::npos)
        << error.what();
  }
  DescribeOptions options;
  options.source = "Source;Data Source=" + path_;
  options.update = kWrong;
  options.tables = {"Holes"};
  EXPECT_THROW(DescribeSource(options), Error);
}

}  // namespace
}  // namespace zelvik
