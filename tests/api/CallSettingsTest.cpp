#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "support/CheckSamples.h"
#include "support/RegisteredEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "zelvik/zelvik.h"

namespace zelvik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResultTable =
    "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, ColumnName TEXT, "
    "ErrInfo TEXT); INSERT INTO Zelvik_ErrInfo VALUES ('X', '', 'before', '', 'kept');";
const std::vector<std::string> kBefore = {"X||before||kept"};

constexpr const char* kOrdersAndMissing =
    "<ETL><fact OuterSourcetable=\"Orders\"><field caltype=\"\" outersource=\"Region\" "
    "sourcetype=\"CHAR\" isnull=\"0\" length=\"15\"/></fact>"
    "<fact OuterSourcetable=\"Missing\"/></ETL>";
constexpr const char* kMissingOnly = "<ETL><fact OuterSourcetable=\"Absent\"/></ETL>";

std::vector<std::string> Rows(const std::vector<ErrorRecord>& records) {
  std::vector<std::string> rows;
  rows.reserve(records.size());
  for (const ErrorRecord& record : records) {
    rows.push_back(record.type + "|" + record.typeValue + "|" + record.tableName + "|" +
                   record.columnName + "|" + record.errInfo);
  }
  return rows;
}

// The tables or sheets a listener heard of, as "name n/m".
std::string Item(const Progress& step) {
  return step.item + " " + std::to_string(step.index) + "/" + std::to_string(step.count);
}

// The process's system directory holds a configuration that no call here
// should read unless it asks for it.
class CallSettingsTest : public testing::Test {
 protected:
  CallSettingsTest() : systemDirectory_(Setting::SystemDirectory, (dir_ / "process").string()) {
    fs::create_directories(environment_.RegistryDirectory() /
                           "HKEY_LOCAL_MACHINE/software/microsoft/office/9.0/Access");
    dir_.Write("process/ETLConfig.xml", "<ETL><fact OuterSourcetable=\"ProcessOnly\"/></ETL>");
    dir_.Write("call/ETLConfig.xml", kOrdersAndMissing);
    test::CreateSqliteFile(dir_ / "source.db", test::kSampleOrders);
  }

  std::string SourceConn() const { return "Source;Data Source=" + (dir_ / "source.db").string(); }
  // A fresh result database holding one row from before.
  std::string ResultConn(const std::string& file = "result.db") const {
    fs::remove(dir_ / file);
    test::CreateSqliteFile(dir_ / file, kResultTable);
    return "Provider=SQLite;Data Source=" + (dir_ / file).string();
  }
  std::vector<std::string> StoredRows(const std::string& file = "result.db") const {
    return test::SqliteRows(dir_ / file,
                            "SELECT Type, TypeValue, TableName, ColumnName, ErrInfo "
                            "FROM Zelvik_ErrInfo");
  }

  test::RegisteredEnvironment environment_;
  test::TempDir dir_;
  test::ScopedSetting systemDirectory_;
};

TEST_F(CallSettingsTest, ACallsValuesAndConfigurationHoldForThatCallAlone) {
  const std::vector<std::string> expected = {"C||Orders|Region|<S00099>Orders<00015>Region<00042>",
                                             "T||Missing||<00010>Missing<00011>"};
  CallSettings byDirectory;
  byDirectory.Set(Setting::SystemDirectory, (dir_ / "call").string());
  CallSettings byFile;
  byFile.configurationFile = (dir_ / "call/ETLConfig.xml").string();
  CallSettings byText;
  byText.configurationText = kOrdersAndMissing;
  byText.configurationFile = (dir_ / "process/ETLConfig.xml").string();  // the text wins

  for (const CallSettings* settings : {&byDirectory, &byFile, &byText}) {
    ResultDocument document;
    ValidateDataSource validator;
    validator.InitializePara(SourceConn(), "1", "", document);
    EXPECT_FALSE(validator.JudgeDataSourceAndTable(*settings));
    EXPECT_EQ(Rows(document.Records()), expected);

    ZelvikDll check;
    EXPECT_FALSE(check.ZelvikNoShow(ResultConn(), SourceConn(), 1, "", *settings));
    EXPECT_EQ(Rows(check.RunRecords()), expected);
    EXPECT_EQ(StoredRows(), expected);
  }

  // Without them the process's settings hold again.
  ZelvikDll check;
  check.ZelvikNoShow(ResultConn(), SourceConn(), 1, "");
  EXPECT_EQ(Rows(check.RunRecords()),
            (std::vector<std::string>{"T||ProcessOnly||<00010>ProcessOnly<00011>"}));

  // A configuration text that is no XML is a file record, as a broken file is.
  CallSettings broken;
  broken.configurationText = "<ETL><fact";
  check.ZelvikNoShow(ResultConn(), SourceConn(), 1, "", broken);
  ASSERT_EQ(check.RunRecords().size(), 1u);
  EXPECT_EQ(check.RunRecords()[0].type + check.RunRecords()[0].typeValue, "Sfile");
  EXPECT_NE(check.RunRecords()[0].detail.find("the configuration text"), std::string::npos)
      << check.RunRecords()[0].detail;
}

TEST_F(CallSettingsTest, ThreadLayersNestAndEveryListenerHearsTheSteps) {
  std::vector<std::string> outer;
  std::vector<std::string> inner;
  CallSettings outerSettings;
  outerSettings.Set(Setting::SystemDirectory, (dir_ / "call").string());
  outerSettings.progress = [&](const Progress& step) {
    if (step.count > 0) outer.push_back(Item(step));
  };
  const ThreadSettings outerLayer(outerSettings);
  {
    CallSettings innerSettings;
    innerSettings.configurationText = kMissingOnly;
    innerSettings.progress = [&](const Progress& step) {
      if (step.count > 0) inner.push_back(Item(step));
      // The inner layer hears first.
      EXPECT_EQ(inner.size(), outer.size() + (step.count > 0 ? 1 : 0));
    };
    const ThreadSettings innerLayer(innerSettings);
    EXPECT_EQ(Settings::Process().Get(Setting::SystemDirectory), (dir_ / "call").string());
    ZelvikDll check;
    check.ZelvikNoShow(ResultConn(), SourceConn(), 1, "");
  }
  EXPECT_EQ(inner, (std::vector<std::string>{"Absent 1/1"}));
  EXPECT_EQ(outer, inner);
  ZelvikDll check;
  check.ZelvikNoShow(ResultConn(), SourceConn(), 1, "");
  EXPECT_EQ(outer, (std::vector<std::string>{"Absent 1/1", "Orders 1/2", "Missing 2/2"}));
  // Another thread sees none of this thread's layers.
  std::string seen;
  std::thread([&] { seen = Settings::Process().Get(Setting::SystemDirectory); }).join();
  EXPECT_EQ(seen, (dir_ / "process").string());
}

// What stops a check: the listener's own exception, or a stop requested.
// Either ends the call with it, writes no record and leaves the result table
// as it was.
TEST_F(CallSettingsTest, AStoppedCheckThrowsWhatStoppedItAndLeavesTheResultTable) {
  struct ListenerFailure : std::logic_error {
    using std::logic_error::logic_error;
  };
  CallSettings throwing;
  throwing.Set(Setting::SystemDirectory, (dir_ / "call").string());
  throwing.progress = [](const Progress& step) {
    if (step.item == "Orders") throw ListenerFailure("the host gave up");
  };
  std::stop_source source;
  CallSettings stopped;
  stopped.Set(Setting::SystemDirectory, (dir_ / "call").string());
  stopped.stop = source.get_token();
  stopped.progress = [&](const Progress& step) {
    if (step.item == "Orders") source.request_stop();
  };

  ZelvikDll check;
  EXPECT_THROW(check.ZelvikNoShow(ResultConn(), SourceConn(), 1, "", throwing), ListenerFailure);
  EXPECT_EQ(StoredRows(), kBefore);
  try {
    check.ZelvikNoShow(ResultConn(), SourceConn(), 1, "", stopped);
    ADD_FAILURE() << "not stopped";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), errc::Aborted) << error.what();
  }
  EXPECT_EQ(StoredRows(), kBefore);

  ResultDocument document;
  ValidateDataSource validator;
  validator.InitializePara(SourceConn(), "1", "", document);
  EXPECT_THROW(validator.JudgeDataSourceAndTable(throwing), ListenerFailure);
  EXPECT_EQ(document.Records().size(), 0u);

  // The thread's next check runs whole.
  EXPECT_FALSE(check.ZelvikNoShow(ResultConn(), SourceConn(), 1, ""));
  EXPECT_EQ(StoredRows().size(), 1u);
}

// Two threads check at the same time, each with its own configuration,
// catalogue, language and listener: neither sees anything of the other's.
TEST_F(CallSettingsTest, ChecksOnTwoThreadsShareNoSettingsTextsOrSteps) {
  struct Run {
    CallSettings settings;
    std::vector<std::string> rows;
    std::vector<std::string> heard;
  };
  Run marked;
  marked.settings.Set(Setting::SystemDirectory, (dir_ / "call").string());
  marked.settings.progress = [&](const Progress& step) {
    if (step.count > 0) marked.heard.push_back(Item(step));
  };
  Run english;
  english.settings.configurationText = kMissingOnly;
  english.settings.Set(Setting::MessagesDirectory, ZELVIK_SOURCE_DIR "/src/maker/messages")
      .Set(Setting::MessageLanguage, "en-US");
  english.settings.progress = [&](const Progress& step) {
    if (step.count > 0) english.heard.push_back(Item(step));
  };

  constexpr int kRounds = 20;
  const auto checks = [&](Run& run, const std::string& file) {
    const std::string result = ResultConn(file);
    for (int round = 0; round < kRounds; ++round) {
      ZelvikDll check;
      check.ZelvikNoShow(result, SourceConn(), 1, "", run.settings);
      run.rows = Rows(check.RunRecords());
    }
  };
  std::thread first([&] { checks(marked, "marked.db"); });
  std::thread second([&] { checks(english, "english.db"); });
  first.join();
  second.join();

  EXPECT_EQ(marked.rows,
            (std::vector<std::string>{"C||Orders|Region|<S00099>Orders<00015>Region<00042>",
                                      "T||Missing||<00010>Missing<00011>"}));
  EXPECT_EQ(StoredRows("marked.db"), marked.rows);
  EXPECT_EQ(english.rows,
            (std::vector<std::string>{"T||Absent||The source table Absent does not exist!"}));
  EXPECT_EQ(StoredRows("english.db"), english.rows);
  std::vector<std::string> markedSteps;
  std::vector<std::string> englishSteps;
  for (int round = 0; round < kRounds; ++round) {
    markedSteps.insert(markedSteps.end(), {"Orders 1/2", "Missing 2/2"});
    englishSteps.emplace_back("Absent 1/1");
  }
  EXPECT_EQ(marked.heard, markedSteps);
  EXPECT_EQ(english.heard, englishSteps);
}

}  // namespace
}  // namespace zelvik
