#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/xml/Document.h"
#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SilentPeer.h"
#include "support/SqliteFile.h"

namespace zelvik::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kSecret = "Zq9-hidden";

// A machine that `zelvik register` has set up, a desktop database source
// with two problems (a null in Region, a missing table) and its configuration.
class CommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallEveryProvider();
    CreateSqliteFile(dir_ / "source.db", kSampleOrders);
    dir_.Write("system/ETLConfig.xml",
               "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Region\" "
               "sourcetype=\"CHAR\" isnull=\"0\" length=\"15\"/></fact>"
               "<fact OuterSourcetable=\"Gone\"/></ETL>");
  }

  // Both texts carry a password that no output may show.
  std::string Source() const {
    return "S;Data Source=" + (dir_ / "source.db").string() + ";Password=" + kSecret;
  }
  std::string Result() const {
    return "Provider=SQLite;Data Source=" + (dir_ / "result.db").string() + ";Pwd=" + kSecret;
  }
  std::vector<std::string> Args(std::vector<std::string> extra) const {
    std::vector<std::string> args = {"check", "--type", "1", "--system-dir",
                                     (dir_ / "system").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  ToolRun Run(const std::vector<std::string>& args, const std::string& environment = "") const {
    ToolRun run = RunTool(environment_.CommandPrefix() + environment, args, dir_);
    EXPECT_EQ((run.out + run.err).find(kSecret), std::string::npos) << run.out << run.err;
    return run;
  }
  fs::path Private(const std::string& name, const std::string& text, fs::perms mode) const {
    fs::path file = dir_.Write(name, text + "\n");
    fs::permissions(file, mode);
    return file;
  }

  RegisteredEnvironment environment_;
  TempDir dir_;
};

TEST_F(CommandLineTest, OptionsTakeEitherSpellingAndEveryCommandHasHelp) {
  const ToolRun spaced =
      Run(Args({"--result", Result(), "--source", Source(), "--format", "json"}));
  const ToolRun joined = Run(Args({"--result=" + Result(), "--source=" + Source(), "--form=json"}));
  EXPECT_EQ(spaced.status, 1) << spaced.err;
  EXPECT_EQ(joined.status, 1) << joined.err;
  EXPECT_EQ(Json::parse(joined.out)["errors"], Json::parse(spaced.out)["errors"]);

  for (const char* command : {"check", "validate", "register", "unregister"}) {
    for (const char* help : {"--help", "-h"}) {
      const ToolRun run = Run({command, help});
      EXPECT_EQ(run.status, 0) << command << " " << help;
      EXPECT_EQ(run.out.rfind("usage: zelvik " + std::string(command), 0), 0u) << run.out;
    }
  }
  const ToolRun version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zelvik 1.0.0 (libzelvik.so.1)\n", 0), 0u) << version.out;
  for (const char* component : {"libxml2", "SQLite", "libgsf", "minizip", "libmdb", "unixODBC"}) {
    EXPECT_NE(version.out.find(std::string("\n") + component + " "), std::string::npos)
        << component;
  }
}

TEST_F(CommandLineTest, ConnectionTextsComeFromFilesOrTheEnvironmentAndNoOutputShowsThePassword) {
  const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
  const fs::path source = Private("source.txt", Source(), owner);
  const fs::path result = Private("result.txt", Result(), owner);
  const ToolRun files = Run(Args(
      {"--source-file", source.string(), "--result-file", result.string(), "--format", "json"}));
  EXPECT_EQ(files.status, 1) << files.err;
  EXPECT_EQ(files.err, "");
  const Json report = Json::parse(files.out);
  EXPECT_EQ(report["source"], "S;Data Source=" + (dir_ / "source.db").string() + ";Password=***");
  EXPECT_EQ(report["result"],
            "Provider=SQLite;Data Source=" + (dir_ / "result.db").string() + ";Pwd=***");

  const ToolRun fromEnvironment = Run(
      Args({"--format", "junit", "--verbose"}),
      "ZELVIK_SOURCE=" + ShellQuoted(Source()) + " ZELVIK_RESULT=" + ShellQuoted(Result()) + " ");
  EXPECT_EQ(fromEnvironment.status, 1) << fromEnvironment.err;

  const fs::path readable =
      Private("open.txt", Source(), owner | fs::perms::group_read | fs::perms::others_read);
  const ToolRun warned = Run(Args({"--source-file", readable.string(), "--result", Result()}));
  EXPECT_EQ(warned.status, 1);
  EXPECT_NE(warned.err.find("other users may read " + readable.string() + " (mode 0644)"),
            std::string::npos)
      << warned.err;

  struct Bad {
    std::vector<std::string> args;
    std::string says;
  };
  const Bad bad[] = {
      {{"--source", Source(), "--source-file", source.string(), "--result", Result()}, "not both"},
      {{"--source-file", (dir_ / "none.txt").string(), "--result", Result()},
       (dir_ / "none.txt").string() + ": No such file or directory"},
      {{"--result", Result()}, "--source, --source-file or ZELVIK_SOURCE is required"},
  };
  for (const Bad& c : bad) {
    const ToolRun run = Run(Args(c.args));
    EXPECT_EQ(run.status, 64) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST_F(CommandLineTest, JunitHasACasePerConfiguredTableAndColumnWithTheRecordsAsFailures) {
  const ToolRun run = Run(Args({"--result", Result(), "--source", Source(), "--format", "junit"}));
  EXPECT_EQ(run.status, 1) << run.err;
  auto report = MakeRef<xml::Document>();
  ASSERT_TRUE(report->LoadXml(run.out)) << run.out;
  const xml::Node suite = report->DocumentElement().SelectNodes("testsuite")[0];
  EXPECT_EQ(suite.GetAttribute("tests"), "3");
  EXPECT_EQ(suite.GetAttribute("failures"), "2");
  EXPECT_EQ(suite.GetAttribute("errors"), "0");
  std::vector<std::string> cases;
  for (const xml::Node& testCase : suite.SelectNodes("testcase")) {
    std::string line = testCase.GetAttribute("classname") + "/" + testCase.GetAttribute("name");
    for (const xml::Node& failure : testCase.SelectNodes("failure")) {
      line += " " + failure.GetAttribute("type") + ": " + failure.GetAttribute("message") + " (" +
              failure.Text() + ")";
    }
    cases.push_back(line);
  }
  EXPECT_EQ(cases,
            (std::vector<std::string>{
                "Orders/(table)",
                "Orders/Region C: <S00099>Orders<00015>Region<00042> (rows with a null or an "
                "empty text: 1, where the configuration forbids them (isnull 0))",
                "Gone/(table) T: <00010>Gone<00011> (the source has 0 tables or queries "
                "named 'Gone', not one)"}));

  // A check that cannot be done is an error, not a failure.
  fs::remove(dir_ / "system/ETLConfig.xml");
  const ToolRun broken =
      Run(Args({"--result", Result(), "--source", Source(), "--format", "junit"}));
  EXPECT_EQ(broken.status, 3);
  ASSERT_TRUE(report->LoadXml(broken.out)) << broken.out;
  const std::vector<xml::Node> errors = report->DocumentElement().SelectNodes("//error");
  ASSERT_EQ(errors.size(), 1u) << broken.out;
  EXPECT_EQ(errors[0].GetAttribute("type"), "S file");
  EXPECT_NE(errors[0].Text().find("cannot load"), std::string::npos) << broken.out;
}

TEST_F(CommandLineTest, JunitKeepsEveryCharacterANameHoldsThatXmlCan) {
  dir_.Write("system/ETLConfig.xml", "<ETL><fact OuterSourcetable=\"G&#13;o&#9;n&#10;e\"/></ETL>");
  const ToolRun run = Run(Args({"--result", Result(), "--source", Source(), "--format", "junit"}));
  EXPECT_EQ(run.status, 1) << run.err;
  auto report = MakeRef<xml::Document>();
  ASSERT_TRUE(report->LoadXml(run.out)) << run.out;
  const std::vector<xml::Node> cases = report->DocumentElement().SelectNodes("//testcase");
  ASSERT_EQ(cases.size(), 1u) << run.out;
  EXPECT_EQ(cases[0].GetAttribute("classname"), "G\ro\tn\ne");
  EXPECT_NE(cases[0].SelectNodes("failure")[0].GetAttribute("message").find("G\ro\tn\ne"),
            std::string::npos)
      << run.out;
}

TEST_F(CommandLineTest, JunitSkipsTheCasesThatWereNotChecked) {
  dir_.Write("system/ETLConfig.xml",
             "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Region\" "
             "sourcetype=\"CHAR\" isnull=\"1\" length=\"15\"/></fact>"
             "<fact OuterSourcetable=\"Gone\"><field caltype=\"\" outersource=\"Id\" "
             "sourcetype=\"INT\" isnull=\"1\" length=\"\"/></fact></ETL>");
  auto report = MakeRef<xml::Document>();
  const auto cases = [&](const std::string& out) {
    std::vector<std::string> lines;
    EXPECT_TRUE(report->LoadXml(out)) << out;
    for (const xml::Node& testCase : report->DocumentElement().SelectNodes("//testcase")) {
      std::string line = testCase.GetAttribute("classname") + "/" + testCase.GetAttribute("name");
      for (const xml::Node& child : testCase.SelectNodes("*")) {
        line += " " + child.NodeName();
        if (child.NodeName() == "skipped") line += ": " + child.GetAttribute("message");
      }
      lines.push_back(line);
    }
    return lines;
  };

  // The missing table's column was not looked at.
  const ToolRun missingTable =
      Run(Args({"--result", Result(), "--source", Source(), "--format", "junit"}));
  EXPECT_EQ(missingTable.status, 1) << missingTable.err;
  EXPECT_EQ(cases(missingTable.out),
            (std::vector<std::string>{"Orders/(table)", "Orders/Region", "Gone/(table) failure",
                                      "Gone/Id skipped: not checked: [T] <00010>Gone<00011>"}));

  // A source that does not open leaves every case unchecked.
  const ToolRun unreadable =
      Run(Args({"--result", Result(), "--source", "S;Data Source=" + (dir_ / "missing.db").string(),
                "--format", "junit"}));
  EXPECT_EQ(unreadable.status, 3) << unreadable.err;
  const std::vector<std::string> lines = cases(unreadable.out);
  ASSERT_EQ(lines.size(), 5u) << unreadable.out;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].find(" skipped: not checked: [S conn] "), lines[i].find(' ')) << lines[i];
  }
  EXPECT_EQ(lines[4], "check/[S conn] error");
  const xml::Node suite = report->DocumentElement().SelectNodes("testsuite")[0];
  EXPECT_EQ(suite.GetAttribute("tests"), "5");
  EXPECT_EQ(suite.GetAttribute("failures"), "0");
  EXPECT_EQ(suite.GetAttribute("errors"), "1");
  EXPECT_EQ(suite.GetAttribute("skipped"), "4");
}

// A core would hold the connection texts: the command allows none, whatever
// the shell allows.
TEST_F(CommandLineTest, CommandRunsWithoutCoreDumps) {
  SilentPeer silent;  // the check waits on it while its limits are read
  std::string command = "ulimit -c unlimited; " + environment_.CommandPrefix() +
                        ShellQuoted(std::string(ZELVIK_BINARY_DIR) + "/tools/zelvik/zelvik");
  const std::vector<std::string> args = {
      "check",
      "--result",
      Result(),
      "--type",
      "0",
      "--quiet",
      "--source",
      "S;Server=127.0.0.1," + std::to_string(silent.Port()) + ";Database=D;User=u;Password=p"};
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  const Command run = RunCommand(
      command + " >/dev/null 2>&1 & sleep 1; grep 'Max core file size' /proc/$!/limits; kill $!");
  EXPECT_NE(run.out.find("Max core file size        0                    0"), std::string::npos)
      << run.out;
}

TEST_F(CommandLineTest, LangReadsAnInstalledCatalogueAndSaysWhenThereIsNone) {
  const fs::path marked = MarkedCatalogueDirectory() / "zh-CN.txt";
  fs::create_directories(dir_ / "messages");
  fs::copy_file(marked, dir_ / "messages/zh-CN.txt");
  dir_.Write("messages/en-US.txt",
             "Morv.Plav.Drenk.Zelvik.00010=[en] \nMorv.Plav.Drenk.Zelvik.00011= [en]\n");
  const std::string messages =
      "ZELVIK_MESSAGES_DIR=" + ShellQuoted((dir_ / "messages").string()) + " ";
  const auto gone = [](const ToolRun& run) { return Json::parse(run.out)["errors"][1]["ErrInfo"]; };

  const ToolRun english =
      Run(Args({"--result", Result(), "--source", Source(), "--format", "json", "--lang", "en-US"}),
          messages);
  EXPECT_EQ(english.status, 1) << english.err;
  EXPECT_EQ(gone(english), "[en] Gone [en]");
  EXPECT_EQ(english.err, "");

  const ToolRun french =
      Run(Args({"--result", Result(), "--source", Source(), "--format", "json", "--lang", "fr-FR"}),
          messages);
  EXPECT_EQ(french.status, 1);
  EXPECT_EQ(gone(french), "<00010>Gone<00011>");
  const std::string warning =
      "no message catalogue " + (dir_ / "messages/fr-FR.txt").string() + "; the texts stay zh-CN";
  EXPECT_NE(french.err.find(warning), std::string::npos) << french.err;

  // The setting alone names it: the same texts, and one warning.
  const ToolRun setting =
      Run(Args({"--result", Result(), "--source", Source(), "--format", "json"}),
          messages + "ZELVIK_LANGUAGE=fr-FR ");
  EXPECT_EQ(setting.status, 1);
  EXPECT_EQ(gone(setting), "<00010>Gone<00011>");
  const size_t first = setting.err.find(warning);
  EXPECT_NE(first, std::string::npos) << setting.err;
  EXPECT_EQ(setting.err.find(warning, first + 1), std::string::npos) << setting.err;
}

TEST_F(CommandLineTest, VerboseSaysWhatIsOpenedAndHowLongEachStepTook) {
  const ToolRun run = Run(Args({"--result", Result(), "--source", Source(), "--verbose"}));
  EXPECT_EQ(run.status, 1) << run.err;
  for (const std::string& line : std::vector<std::string>{
           "zelvik check: registry " + environment_.RegistryDirectory().string() + "\n",
           "zelvik check: configuration " + (dir_ / "system/ETLConfig.xml").string() +
               " (2 facts, 1 columns)\n",
           "provider Microsoft.Jet.OLEDB.4.0; " + (dir_ / "source.db").string() +
               " is an SQLite file\n",
           ";Pwd=***, provider SQLite\n",
           "zelvik check: checking Orders (1 of 2): ",
           "zelvik check: the check took ",
       }) {
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
  }
  EXPECT_EQ(Run(Args({"--result", Result(), "--source", Source(), "--verbose", "--quiet"})).status,
            64);
}

}  // namespace
}  // namespace zelvik::test
