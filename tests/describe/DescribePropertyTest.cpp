// The property describe exists for: a check of a source against what
// describe wrote finds nothing, and a check against a configuration with
// mistakes finds nothing once --update has mended it. One table of every
// source the tests have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "describe/DescribeFixtures.h"
#include "platform/xml/Document.h"
#include "support/ReadFile.h"
#include "support/SqlServerDatabase.h"
#include "validator/ValidatorHarness.h"
#include "zelvik/Describe.h"

namespace zelvik {
namespace {

namespace fs = std::filesystem;

// Sources on which the property cannot hold whatever is written, and why.
const std::map<std::string, std::string> kCannotPass = {
    {"mdb/empty.mdb", "it holds no table, and a configuration without a fact fails its check"},
    {"mdb/V2000_with-password.mdb", "a database password protects it: it does not open"},
    {"xls/CRLFX5_2.XLS", "BIFF2 to BIFF4 workbooks are not read: it does not open"},
    {"xls/as3xls_BIFF2.xls", "BIFF2 to BIFF4 workbooks are not read: it does not open"},
    {"xls/as3xls_BIFF3.xls", "BIFF2 to BIFF4 workbooks are not read: it does not open"},
    {"xls/as3xls_BIFF4.xls", "BIFF2 to BIFF4 workbooks are not read: it does not open"},
    {"xls/testEXCEL_3.xls", "BIFF2 to BIFF4 workbooks are not read: it does not open"},
    {"xls/testEXCEL_4.xls", "BIFF2 to BIFF4 workbooks are not read: it does not open"},
};
const char* const kBroken = "damaged, encrypted or no workbook at all: it does not open";

// Sources with tables that cannot be read: they are left out, the rest passes.
const std::map<std::string, std::string> kIncomplete = {
    {"mdb/nwind.mdb", "union, crosstab and parameter queries cannot be read"},
    {"mdb/githubIssue16.accdb", "the queries of its forms ask for parameters"},
    {"mdb/parameters.accdb", "action queries return no rows; parameter queries ask for values"},
};

struct Source {
  std::string name;  // as the tables above list it
  int16_t type;
  // Makes the source in `dir` and returns its description.
  std::function<std::string(const test::TempDir& dir)> make;
  friend void PrintTo(const Source& source, std::ostream* os) { *os << source.name; }
};

std::string FileSource(const fs::path& path) { return "Source;Data Source=" + path.string(); }

std::vector<Source> Sources() {
  std::vector<Source> sources = {
      {"generated cases.db", 1,
       [](const test::TempDir& dir) { return FileSource(test::CasesDatabase(dir)); }},
      {"generated sales.db (the demo)", 1,
       [](const test::TempDir& dir) { return FileSource(test::DemoSalesDatabase(dir)); }},
      {"generated cases.xlsx", 2,
       [](const test::TempDir& dir) { return FileSource(test::CasesWorkbook(dir)); }},
      {"generated book.xlsx (the sheet checks')", 2,
       [](const test::TempDir& dir) {
         return FileSource(test::MadeByScript("tests/validator/make_workbook.py", dir / "b.xlsx"));
       }},
      {"generated orders.xlsx (the demo)", 2,
       [](const test::TempDir& dir) {
         return FileSource(
             test::MadeByScript("samples/demo/orders/make_workbook.py", dir / "orders.xlsx"));
       }},
      {"SQL Server fixture", 0, nullptr},
  };
  if (!test::MissingTestdata("").empty()) return sources;
  for (const char* folder : {"mdb", "xls", "xlsx", "broken"}) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(test::Testdata(folder))) {
      files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string extension = file.extension().string();
      const int16_t type = extension == ".mdb" || extension == ".accdb" ? 1 : 2;
      sources.push_back({std::string(folder) + "/" + file.filename().string(), type,
                         [file](const test::TempDir&) { return FileSource(file); }});
    }
  }
  return sources;
}

// One mistake in every other field, a column and a table that are not
// there: what a configuration written by hand gets wrong.
std::string WithMistakes(const std::string& configuration) {
  auto document = MakeRef<xml::Document>();
  EXPECT_TRUE(document->LoadBytes(configuration)) << document->ParseErrorReason();
  size_t index = 0;
  for (const xml::Node& field : document->DocumentElement().SelectNodes("//field")) {
    if (index++ % 2 != 0) continue;
    for (xml::Node attribute : field.Attributes()) {
      const std::string name = attribute.NodeName();
      const std::string value = attribute.Text();
      if (name == "length" && !value.empty()) attribute.SetText(value + "1");
      if (name == "sourcetype" && value != "CHAR") {
        attribute.SetText(value == "DATE" ? "INT" : "DATE");
      }
      if (name == "isnull") attribute.SetText("0");
    }
  }
  auto addField = [&](xml::Node fact, const std::string& column) {
    xml::Node field = document->CreateElement("field");
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"caltype", ""},
                                                          {"outersource", column},
                                                          {"sourcetype", "INT"},
                                                          {"isnull", "0"},
                                                          {"length", ""}}) {
      xml::Node attribute = document->CreateAttribute(name);
      attribute.SetText(value);
      field.SetAttributeNode(attribute);
    }
    fact.AppendChild(field);
  };
  for (const xml::Node& fact : document->DocumentElement().SelectNodes("//fact")) {
    addField(fact, "No Such Column");
  }
  xml::Node gone = document->CreateElement("fact");
  xml::Node table = document->CreateAttribute("OuterSourcetable");
  table.SetText("No Such Table");
  gone.SetAttributeNode(table);
  addField(gone, "ID");
  document->DocumentElement().SelectNodes("facts")[0].AppendChild(gone);
  return document->Encoded("UTF-8");
}

class DescribePropertyTest : public testing::TestWithParam<Source> {
 protected:
  test::Validation Validate(const std::string& configuration, const std::string& source) {
    harness_.WriteConfig(configuration);
    return harness_.Run(source, std::to_string(GetParam().type));
  }

  test::TempDir dir_;
  test::ValidatorHarness harness_;
  std::unique_ptr<test::SqlServerDatabase> server_;
};

TEST_P(DescribePropertyTest, ACheckAgainstWhatDescribeWroteFindsNothing) {
  const Source& param = GetParam();
  std::string source;
  if (param.make) {
    source = param.make(dir_);
  } else {
    if (const std::string why = test::SqlServerProgramUnavailable(); !why.empty()) {
      GTEST_SKIP() << why;
    }
    server_ = std::make_unique<test::SqlServerDatabase>(
        test::ReadFile(fs::path(ZELVIK_SOURCE_DIR) / "tests/sqlserver/fixture.sql"));
    source = server_->Target().SourceConn();
  }
  DescribeOptions options;
  options.source = source;
  options.type = param.type;
  DescribeReport report;
  const bool broken = param.name.starts_with("broken/");
  if (kCannotPass.contains(param.name) || broken) {
    // Listed so that the list stays true: the property must fail here.
    try {
      const std::string configuration = DescribeSource(options, &report);
      EXPECT_FALSE(Validate(configuration, source).verdict)
          << "passes now: take it off the list (" << kCannotPass.at(param.name) << ")";
    } catch (const SourceUnreadable& error) {
      SUCCEED() << (broken ? kBroken : kCannotPass.at(param.name)) << ": " << error.what();
    }
    return;
  }
  const std::string configuration = DescribeSource(options, &report);
  EXPECT_EQ(report.complete, !kIncomplete.contains(param.name));
  const test::Validation described = Validate(configuration, source);
  EXPECT_TRUE(described.verdict);
  EXPECT_EQ(described.records, std::vector<std::string>{}) << configuration;

  const std::string mistaken = WithMistakes(configuration);
  EXPECT_FALSE(Validate(mistaken, source).verdict);
  options.update = mistaken;
  const std::string mended = DescribeSource(options, &report);
  EXPECT_FALSE(report.changes.empty());
  const test::Validation updated = Validate(mended, source);
  EXPECT_TRUE(updated.verdict);
  EXPECT_EQ(updated.records, std::vector<std::string>{}) << mended;
}

INSTANTIATE_TEST_SUITE_P(EverySource, DescribePropertyTest, testing::ValuesIn(Sources()),
                         [](const testing::TestParamInfo<Source>& info) {
                           std::string name;
                           for (char c : info.param.name) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace zelvik
