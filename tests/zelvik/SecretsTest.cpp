// Every output of the command, for every spelling of a secret in the source
// description and in the result database's connection string: no trace of
// the secret anywhere, also not where a server or a driver echoes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/CheckSamples.h"
#include "support/ReadFile.h"
#include "support/RegisteredEnvironment.h"
#include "support/RunTool.h"
#include "support/SilentPeer.h"
#include "support/SqlServerDatabase.h"
#include "support/SqliteFile.h"

namespace zelvik::test {
namespace {

namespace fs = std::filesystem;

// The secret is written with the characters that end or quote a value; each
// run of letters and digits in it is a trace on its own, so that a trace
// escaped for XML, JSON or HTML is found too.
const std::vector<std::string> kTraces = {"Kq7Rt", "Wz4Xy", "3Pm8", "Vb9Hn"};

struct Spelling {
  std::string name;
  int16_t type;
  std::string source;         // with {db} for the source file
  std::string result;         // with {rdb} for the result database file; empty: a plain one
  std::vector<int> statuses;  // what the check may end with
};

std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
  return text;
}

class SecretsTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallEveryProvider();
    CreateSqliteFile(dir_ / "source.db", kSampleOrders);
    fs::create_directory(dir_ / "a-folder");
    dir_.Write("system/ETLConfig.xml",
               "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Region\" "
               "sourcetype=\"CHAR\" isnull=\"0\" length=\"15\"/></fact>"
               "<fact OuterSourcetable=\"Gone\"/></ETL>");
  }

  // Runs the command in every format it has, with and without --verbose,
  // and fails on a trace of the secret in what it prints or stores.
  void ExpectNoTrace(const Spelling& spelling) {
    const std::string source = Replaced(spelling.source, "{db}", (dir_ / "source.db").string());
    const fs::path stored = dir_ / ("result-" + std::to_string(++runs_) + ".db");
    const std::string result =
        Replaced(spelling.result.empty() ? "Provider=SQLite;Data Source={rdb}" : spelling.result,
                 "{rdb}", stored.string());
    const std::vector<std::string> common = {"--source",     source,
                                             "--type",       std::to_string(spelling.type),
                                             "--system-dir", (dir_ / "system").string()};
    struct Form {
      std::string command;
      std::vector<std::string> extra;
    };
    std::vector<Form> forms;
    for (const char* format : {"text", "json", "junit", "html"}) {
      forms.push_back({"check", {"--result", result, "--format", format}});
      forms.push_back({"check", {"--result", result, "--format", format, "--verbose"}});
    }
    if (spelling.result.empty()) {
      for (const char* format : {"text", "json", "xml", "junit", "html"}) {
        forms.push_back({"validate", {"--format", format}});
        forms.push_back({"validate", {"--format", format, "--verbose"}});
      }
    }
    for (const Form& form : forms) {
      std::vector<std::string> args = {form.command};
      args.insert(args.end(), common.begin(), common.end());
      args.insert(args.end(), form.extra.begin(), form.extra.end());
      const ToolRun run = RunTool(environment_.CommandPrefix(), args, dir_);
      std::string said = form.command;
      for (const std::string& word : form.extra) said += " " + word;
      EXPECT_EQ(std::ranges::count(spelling.statuses, run.status), 1)
          << spelling.name << ": " << said << " ended with " << run.status << "\n"
          << run.out << run.err;
      EXPECT_GT(run.out.size() + run.err.size(), 0u) << spelling.name << ": " << said;
      for (const std::string& trace : kTraces) {
        EXPECT_EQ((run.out + run.err).find(trace), std::string::npos)
            << spelling.name << ": " << said << " shows '" << trace << "':\n"
            << run.out << run.err;
      }
    }
    if (fs::exists(stored)) {
      const std::string bytes = ReadFile(stored);
      for (const std::string& trace : kTraces) {
        EXPECT_EQ(bytes.find(trace), std::string::npos)
            << spelling.name << ": the result database holds '" << trace << "'";
      }
    }
  }

  RegisteredEnvironment environment_;
  TempDir dir_;
  int runs_ = 0;
};

TEST_F(SecretsTest, NoOutputAndNoStoredRowHoldsATraceOfASecretHoweverItIsSpelled) {
  const std::string unused = "127.0.0.1," + std::to_string(UnusedPort());
  const Spelling spellings[] = {
      {"plain Password", 1, "S;Data Source={db};Password=Kq7Rt", "", {1}},
      {"pwd in small letters with blanks, an unbraced ; ' and }",
       1,
       "S;Data Source={db}; pWd =Kq7Rt;Wz4Xy'3Pm8}",
       "",
       {1}},
      {"Jet OLEDB:Database Password braced",
       2,
       "S;Data Source={db};Jet OLEDB:Database Password={Kq7Rt;Wz4Xy'3Pm8}}x{Vb9Hn}",
       "",
       {3}},
      {"new database password quoted",
       1,
       "S;Data Source={db};jet oledb:new database PASSWORD = 'Kq7Rt;Wz4Xy''3Pm8}';Mode=1",
       "",
       {1}},
      {"Database Password with a = in it",
       1,
       "S;Data Source={db};Database Password =Kq7Rt=Wz4Xy'3Pm8",
       "",
       {1}},
      // Type 0's piece 4 is the password whatever its label; the connection
      // failure's detail carries the driver's diagnostics.
      {"server source, piece 4 under any label",
       0,
       "S;Server=" + unused + ";Database=Sales;User=u;Key=Kq7Rt;Wz4Xy'3Pm8}",
       "",
       {3}},
      {"result Pwd", 1, "S;Data Source={db}", "Provider=SQLite;Data Source={rdb};Pwd=Kq7Rt", {1}},
      {"result database password braced with blanks",
       1,
       "S;Data Source={db}",
       "Provider=SQLite;Data Source={rdb}; DATABASE password = {Kq7Rt;Wz4Xy'3Pm8}}x{Vb9Hn}",
       {1}},
      {"result Jet OLEDB:Database Password quoted",
       1,
       "S;Data Source={db}",
       "Provider=SQLite;Data Source={rdb};Jet OLEDB:Database Password='Kq7Rt;Wz4Xy''3Pm8}'",
       {1}},
      // The error that ends the check, in every format.
      {"result database that never opens",
       1,
       "S;Data Source={db}",
       "Provider=SQLite;Data Source=" + (dir_ / "a-folder").string() +
           ";Password={Kq7Rt;Wz4Xy'3Pm8}",
       {2}},
      // The driver manager echoes the driver it cannot load: here the secret.
      {"result driver diagnostics echo the secret",
       1,
       "S;Data Source={db}",
       "Provider=MSDASQL;Driver={Kq7Rt Wz4Xy'3Pm8};PWD={Kq7Rt Wz4Xy'3Pm8}",
       {2}},
  };
  for (const Spelling& spelling : spellings) ExpectNoTrace(spelling);
}

// A run over several sources, in every format, and its report read back.
TEST_F(SecretsTest, ARunAndItsReportHoldNoTraceOfASecret) {
  const std::string db = (dir_ / "source.db").string();
  const fs::path run =
      dir_.Write("run.yaml",
                 "checks:\n"
                 "  - name: checked\n    type: 1\n    config: system/ETLConfig.xml\n"
                 "    source: \"S;Data Source=" +
                     db +
                     ";Jet OLEDB:Database Password=Kq7Rt;Wz4Xy'3Pm8}\"\n"
                     "    result: \"Provider=SQLite;Data Source=" +
                     (dir_ / "run.db").string() +
                     "; database PASSWORD = {Kq7Rt;Wz4Xy'3Pm8}}x{Vb9Hn}\"\n"
                     "  - name: validated\n    type: 1\n    config: system/ETLConfig.xml\n"
                     "    source: \"S;Data Source=" +
                     db + "; pwd =Kq7Rt\"\n");
  std::vector<ToolRun> runs;
  for (const char* format : {"text", "json", "junit", "html"}) {
    runs.push_back(
        RunTool(environment_.CommandPrefix(), {"run", run.string(), "--format", format}, dir_));
    EXPECT_EQ(runs.back().status, 1) << format << "\n" << runs.back().out << runs.back().err;
  }
  dir_.Write("run.json", runs[1].out);
  runs.push_back(RunTool("", {"report", (dir_ / "run.json").string()}, dir_));
  EXPECT_EQ(runs.back().status, 1) << runs.back().out << runs.back().err;
  runs.push_back({0, ReadFile(dir_ / "run.db"), ""});
  EXPECT_FALSE(runs.back().out.empty()) << "the checked source stored nothing";
  for (const ToolRun& seen : runs) {
    for (const std::string& trace : kTraces) {
      EXPECT_EQ((seen.out + seen.err).find(trace), std::string::npos) << trace << " in\n"
                                                                      << seen.out << seen.err;
    }
  }
}

// A server that names the login it refuses, the secret being the user too.
TEST_F(SecretsTest, ARefusedLoginThatEchoesTheSecretShowsItAsStars) {
  if (const std::string why = SqlServerProgramUnavailable(); !why.empty()) GTEST_SKIP() << why;
  SqlServerDatabase server("CREATE TABLE Orders (Id int);\n");
  const SqlServerTarget& target = server.Target();
  ExpectNoTrace({"refused login",
                 0,
                 "S;Server=" + target.host + "," + target.port + ";Database=" + target.database +
                     ";User=Kq7Rt-Wz4Xy'3Pm8;pw=Kq7Rt-Wz4Xy'3Pm8",
                 "",
                 {3}});
}

}  // namespace
}  // namespace zelvik::test
