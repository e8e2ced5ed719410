#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "support/CheckSamples.h"
#include "support/ReadFile.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SqlServerTestServer.h"
#include "validator/ValidatorHarness.h"

namespace zelvik::validator {
namespace {

using test::Config;
using test::Fact;
using test::FieldXml;
using Json = nlohmann::json;

test::ToolRun RunTool(const std::vector<std::string>& args, const test::TempDir& scratch,
                      const test::RegisteredEnvironment& environment) {
  return test::RunTool(environment.CommandPrefix(), args, scratch);
}

class ValidateCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    test::CreateSqliteFile(dir_ / "shop.db", test::kSampleOrders);
    dir_.Write("system/ETLConfig.xml",
               Config(Fact("Orders", FieldXml("Region", "CHAR", "0", "15")) + Fact("Gh\"ost", "")));
  }
  std::vector<std::string> Args(const std::string& format) const {
    return {"validate",
            "--source",
            "S;Data Source=" + (dir_ / "shop.db").string(),
            "--type",
            "1",
            "--system-dir",
            (dir_ / "system").string(),
            "--format",
            format};
  }

  test::RegisteredEnvironment environment_;
  test::TempDir dir_;
};

TEST_F(ValidateCommandTest, PrintsTheRecordsInEachFormatAndExitsWithTheVerdict) {
  test::ToolRun json = RunTool(Args("json"), dir_, environment_);
  EXPECT_EQ(json.status, 1) << json.err;
  const Json report = Json::parse(json.out);
  EXPECT_EQ(report["verdict"], false);
  EXPECT_EQ(report["errors"], Json::parse(R"json([
      {"ErrID": "", "Type": "C", "TypeValue": "", "TableName": "Orders", "ColumnName": "Region",
       "ErrInfo": "<S00099>Orders<00015>Region<00042>",
       "Detail": "rows with a null or an empty text: 1, where the configuration forbids them (isnull 0)"
},
      {"ErrID": "", "Type": "T", "TypeValue": "", "TableName": "Gh\"ost", "ColumnName": "",
       "ErrInfo": "<00010>Gh\"ost<00011>",
       "Detail": "the source has 0 tables or queries named 'Gh\"ost', not one"}])json"));
  EXPECT_EQ(report["version"], "1.0.0");
  EXPECT_EQ(report["type"], 1);
  EXPECT_EQ(report["configuration"], (dir_ / "system/ETLConfig.xml").string());
  EXPECT_EQ(report["summary"]["facts"], 2);
  EXPECT_EQ(report["summary"]["columns"], 1);
  EXPECT_EQ(report["summary"]["records"], Json::parse(R"({"C": 1, "T": 1})"));
  EXPECT_GE(report["summary"]["seconds"].get<double>(), 0.0);

  test::ToolRun text = RunTool(Args("text"), dir_, environment_);
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out,
            "[C] Orders.Region: <S00099>Orders<00015>Region<00042>\n"
            "    rows with a null or an empty text: 1, where the configuration forbids them "
            "(isnull 0)\n"
            "[T] Gh\"ost: <00010>Gh\"ost<00011>\n"
            "    the source has 0 tables or queries named 'Gh\"ost', not one\n"
            "verdict: False\n");

  test::ToolRun xml = RunTool(Args("xml"), dir_, environment_);
  EXPECT_EQ(xml.status, 1);
  auto document = MakeRef<xml::Document>();
  ASSERT_TRUE(document->LoadXml(xml.out)) << xml.out;
  EXPECT_EQ(test::Records(*document),
            (std::vector<std::string>{"C||Orders|Region|<S00099>Orders<00015>Region<00042>",
                                      "T||Gh\"ost||<00010>Gh\"ost<00011>"}));
}

TEST_F(ValidateCommandTest, MatchingSourceExitsZero) {
  dir_.Write("system/ETLConfig.xml", Config(Fact("orders", FieldXml("id", "INT", "0", ""))));
  test::ToolRun run = RunTool(Args("json"), dir_, environment_);
  EXPECT_EQ(run.status, 0) << run.err;
  const Json document = Json::parse(run.out);
  EXPECT_EQ(document["verdict"], true);
  EXPECT_EQ(document["errors"], Json::array());
}

// A database server source, as a host would check it from a shell.
TEST_F(ValidateCommandTest, ChecksASqlServerSource) {
  if (const std::string why = test::SqlServerUnavailable(); !why.empty()) GTEST_SKIP() << why;
  const test::SqlServerTarget server = test::TestSqlServer();
  dir_.Write("system/ETLConfig.xml",
             Config(Fact("Customers", FieldXml("Name", "CHAR", "0", "50") +
                                          FieldXml("Region", "CHAR", "0", "20")) +
                    Fact("Orders", "")));
  test::ToolRun run = RunTool({"validate", "--source", server.SourceConn(), "--type", "0",
                               "--system-dir", (dir_ / "system").string(), "--format", "text"},
                              dir_, environment_);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "[C] Customers.Region: <S00099>Customers<00015>Region<00042>\n"
            "    rows with a null or an empty text: 2, where the configuration forbids them "
            "(isnull 0)\n"
            "[T] Orders: <00010>Orders<00011>\n"
            "    the server has no user table [dbo].[Orders] (a view or a table of another "
            "schema does not count)\n"
            "verdict: False\n");
  EXPECT_EQ(run.out.find(server.password), std::string::npos);
  EXPECT_EQ(run.err.find(server.password), std::string::npos);
}

TEST_F(ValidateCommandTest, BadUsageExits64AndHelpZero) {
  const std::vector<std::string> bad[] = {
      {"validate", "--source", "S;a=b"},
      {"validate", "--source", "S;a=b", "--type", "1x"},
      {"validate", "--source", "S;a=b", "--type", "70000"},
      {"validate", "--source", "S;a=b", "--type", "1", "--format", "yaml"},
      {"validate", "--source", "S;a=b", "--type", "1", "--result", "x"},
      {"validate", "--source", "S;a=b", "--type", "1", "stray"},
  };
  for (const auto& args : bad) {
    test::ToolRun run = RunTool(args, dir_, environment_);
    EXPECT_EQ(run.status, 64) << args.back();
    EXPECT_FALSE(run.err.empty());
  }
  test::ToolRun help = RunTool({"validate", "--help"}, dir_, environment_);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: zelvik validate (--source SOURCECONN | --source-file FILE)"),
            std::string::npos);
}

TEST_F(ValidateCommandTest, FailureThatEscapesTheValidatorExitsTwo) {
  // Without a registered message service every lookup fails, and the one
  // inside the source description's own failure handling escapes.
  test::TempDir emptyRegistry;
  test::ToolRun run = RunTool({"validate", "--source", "S;a=b", "--type", "3", "--registry-dir",
                               emptyRegistry.Path().string()},
                              dir_, environment_);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("zelvik validate: "), std::string::npos);

  // JSON is one document all the same.
  test::ToolRun json = RunTool({"validate", "--source", "S;a=b", "--type", "3", "--registry-dir",
                                emptyRegistry.Path().string(), "--format", "json"},
                               dir_, environment_);
  EXPECT_EQ(json.status, 2);
  const Json document = Json::parse(json.out);
  EXPECT_TRUE(document["verdict"].is_null());
  EXPECT_EQ(document["error"]["number"], -2147221164);
  EXPECT_EQ(document["error"]["description"].get<std::string>().rfind("class ", 0), 0u) << json.out;
}

TEST_F(ValidateCommandTest, SourceThatCannotBeCheckedExitsThree) {
  std::vector<std::string> args = Args("json");
  args[2] = "S;Data Source=" + (dir_ / "gone.db").string();
  test::ToolRun run = RunTool(args, dir_, environment_);
  EXPECT_EQ(run.status, 3) << run.out;
  const Json document = Json::parse(run.out);
  EXPECT_EQ(document["errors"][0]["Type"], "S") << run.out;
  EXPECT_EQ(document["errors"][0]["TypeValue"], "conn");
}

}  // namespace
}  // namespace zelvik::validator
