#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "describe/DescribeFixtures.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"
#include "support/SqliteFile.h"

namespace zelvik {
namespace {

namespace fs = std::filesystem;

class DescribeCommandTest : public testing::Test {
 protected:
  DescribeCommandTest() : source_("Source;Data Source=" + test::CasesDatabase(dir_).string()) {}

  test::ToolRun Describe(std::vector<std::string> args) {
    args.insert(args.begin(), {"describe", "--type", "1", "--source", source_});
    return test::RunTool("", args, dir_);
  }
  // Files in the folder besides those the test made: a temporary file left behind.
  std::vector<std::string> Leftovers(const std::set<std::string>& known) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      if (!known.contains(name)) names.push_back(name);
    }
    return names;
  }

  test::TempDir dir_;
  std::string source_;
};

const std::set<std::string> kMade = {"cases.db", "stderr.txt", "ETLConfig.xml", "before.xml"};

TEST_F(DescribeCommandTest, TheOutputIsWrittenBesideItAndRenamedOverIt) {
  const fs::path output = dir_.Write("ETLConfig.xml", "<old/>\n");
  ASSERT_EQ(chmod(output.c_str(), 0640), 0);
  // A second name for the old file: writing into the file would change it too.
  fs::create_hard_link(output, dir_ / "before.xml");
  const test::ToolRun run = Describe({"--output", output.string(), "--quiet"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(test::ReadFile(dir_ / "before.xml"), "<old/>\n");
  EXPECT_EQ(test::WrittenFacts(test::ReadFile(output)).size(), 6u);
  struct stat status {};
  ASSERT_EQ(stat(output.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(Leftovers(kMade), std::vector<std::string>{});

  // Standard output without --output; the summary as JSON with it.
  const test::ToolRun printed = Describe({"-q"});
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.out, test::ReadFile(output));
  const test::ToolRun json = Describe({"--output", output.string(), "--format", "json"});
  EXPECT_EQ(json.status, 0);
  const auto summary = nlohmann::json::parse(json.out);
  EXPECT_EQ(summary["written"], output.string());
  EXPECT_EQ(summary["tables"], 6);
  EXPECT_EQ(summary["columns"], 22);
  EXPECT_EQ(summary["leftOut"].size(), 5u);
  EXPECT_EQ(summary["leftOut"][0]["column"], "Note");
  EXPECT_EQ(summary["changes"].size(), 0u);
}

TEST_F(DescribeCommandTest, UpdateListsItsChangesAndDryRunWritesNothing) {
  const std::string wrong =
      "<ETLConfig>\n  <facts>\n    <fact OuterSourcetable=\"Holes\">\n"
      "      <field caltype=\"\" outersource=\"Full\" sourcetype=\"CHAR\" isnull=\"0\" "
      "length=\"9\"/>\n    </fact>\n  </facts>\n</ETLConfig>\n";
  const fs::path config = dir_.Write("ETLConfig.xml", wrong);
  const test::ToolRun dry = Describe({"--update", config.string(), "--dry-run"});
  EXPECT_EQ(dry.status, 1) << dry.err;
  EXPECT_EQ(test::ReadFile(config), wrong);
  EXPECT_EQ(dry.out, "");
  EXPECT_NE(dry.err.find("fact 'Holes', field 'Full': length '9' -> '10'\n"), std::string::npos)
      << dry.err;
  EXPECT_NE(dry.err.find("fact 'Holes', field 'OnlyEmpty': field added: CHAR 10, isnull 1\n"),
            std::string::npos)
      << dry.err;

  const test::ToolRun update = Describe({"--update", config.string(), "-q"});
  EXPECT_EQ(update.status, 0) << update.err;
  EXPECT_NE(test::ReadFile(config).find("outersource=\"Full\" sourcetype=\"CHAR\" isnull=\"0\" "
                                        "length=\"10\""),
            std::string::npos);
  const test::ToolRun again = Describe({"--update", config.string(), "--dry-run"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(Leftovers(kMade), std::vector<std::string>{});
}

TEST_F(DescribeCommandTest, NothingIsWrittenWhenTheConfigurationOrTheSourceCannotBeRead) {
  const std::string broken = "<ETLConfig>\n  <fact OuterSourcetable=\"Holes\">\n</ETLConfig>\n";
  const fs::path config = dir_.Write("ETLConfig.xml", broken);
  const test::ToolRun unparsable = Describe({"--update", config.string()});
  EXPECT_EQ(unparsable.status, 2);
  EXPECT_NE(unparsable.err.find(config.string() + ": the configuration cannot be updated: "),
            std::string::npos)
      << unparsable.err;
  EXPECT_NE(unparsable.err.find("(line 3, column "), std::string::npos) << unparsable.err;
  EXPECT_EQ(test::ReadFile(config), broken);

  const fs::path output = dir_ / "before.xml";
  const test::ToolRun unreadable = test::RunTool(
      "", {"describe", "--type", "2", "--source", source_, "--output", output.string()}, dir_);
  EXPECT_EQ(unreadable.status, 3);
  EXPECT_NE(unreadable.err.find("the source cannot be read: "), std::string::npos)
      << unreadable.err;
  EXPECT_FALSE(fs::exists(output));
  EXPECT_EQ(Leftovers(kMade), std::vector<std::string>{});
}

TEST_F(DescribeCommandTest, NamesAreShownOnTheTerminalWithoutTheirControlCharacters) {
  const std::string path =
      test::CreateSqliteFile(dir_ / "names.db", "CREATE TABLE \"red\x1b[31m\" (a INTEGER);")
          .string();
  const test::ToolRun run = test::RunTool(
      "", {"describe", "--type", "1", "--source", "Source;Data Source=" + path}, dir_);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("left out: red\\u001b[31m: its name holds \\u001b"), std::string::npos)
      << run.err;
}

TEST_F(DescribeCommandTest, BadUsage) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--dry-run"},
           {"--keep-missing"},
           {"--update", "x.xml", "--tables", "Holes"},
           {"--nulls", "never"},
           {"--encoding", "latin1"},
           {"--format", "json"},
           {"--tables", "Holes,,Prices"},
       }) {
    const test::ToolRun run = Describe(args);
    EXPECT_EQ(run.status, 64) << args[0] << ": " << run.err;
  }
  EXPECT_EQ(test::RunTool("", {"describe", "--type", "9", "--source", source_}, dir_).status, 64);
}

}  // namespace
}  // namespace zelvik
