/*
 * Runs complete checks through a ZelvikDll object and compares three results: the rows in the
 * result database, the records kept on the object, and the state of the progress and error
 * windows. The harness supplies the installed providers, the expected facts and both connection
 * strings, so a test writes its facts first and then calls ZelvikNoShow for a silent check or
 * Zelvik for an interactive one. Windows and some settings outlive a single test, which is why the
 * fixture resets windows before each one and a test that sets a process-wide callback removes it
 * again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/CheckRunHarness.h"
#include "entry/ZelvikDll.h"
#include "platform/com/CreateObject.h"
#include "platform/gui/Headless.h"
#include "platform/registry/Registry.h"
#include "support/ErrorOf.h"
#include "support/SqliteFile.h"
#include "support/modGlobal.h"
#include "windows/MessageForm.h"
#include "windows/ShowErrInfoForm.h"

namespace zelvik::entry {
namespace {

namespace fs = std::filesystem;

using test::Fact;
using test::Field;

// Two problems, one of them with a "'" and markup characters in its text.
const std::string kFaultyFacts =
    Fact("Orders", Field("Region", "CHAR", "0", "15")) + Fact("Gh'ost &lt;&amp;&gt; 表", "");
// Each row is the five columns joined by "|": type, type value, table, column and text. A "C" row
// names a table and a column, a "T" row leaves the column empty. The rows stand in the order of
// the facts, and the escaped markup of the facts has become plain <&> here.
const std::vector<std::string> kFaultyRows = {"C||Orders|Region|<S00099>Orders<00015>Region<00042>",
                                              "T||Gh'ost <&> 表||<00010>Gh'ost <&> 表<00011>"};
const std::string kMatchingFacts = Fact("Orders", Field("Id", "INT", "1", ""));
// Appended to the table's script to stand for the result of an earlier check. It would read back
// as "T||Old||old", so its absence from the stored rows shows that the check emptied the table.
constexpr const char* kOldRow = "INSERT INTO Zelvik_ErrInfo VALUES ('T', '', 'Old', '', 'old');";

class ZelvikDllTest : public testing::Test {
 protected:
  // The default windows belong to the thread, not to a test, so one left open by an earlier test
  // would falsify the IsLoaded expectations.
  void SetUp() override {
    harness_.InstallProviders({"0", "1", "2"});
    test::ForgetWindows();
  }

  // Declared before object_, so it is destroyed after it: the fixture's reference to the object
  // goes while the harness still exists.
  test::CheckRunHarness harness_;
  Ref<ZelvikDll> object_ = MakeRef<ZelvikDll>();
};

struct ProviderCase {
  int16_t type;
  // Providers present for the case, named by the source type they serve.
  std::vector<std::string> installed;
  std::string row;
  std::string detail;  // a part of the record's detail
};

class ProviderRecordTest : public testing::TestWithParam<ProviderCase> {};

// The facts hold two problems, so a check that went on past the provider would store more than one
// row. A single "P" row shows that it stopped there.
TEST_P(ProviderRecordTest, MissingProviderIsOneRecordOfItsOwn) {
  const ProviderCase& c = GetParam();
  test::CheckRunHarness harness;
  harness.InstallProviders(c.installed);
  harness.WriteConfig(kFaultyFacts);
  auto object = MakeRef<ZelvikDll>();
  EXPECT_FALSE(object->ZelvikNoShow(harness.ResultConn(), harness.SourceConn(), c.type, "en-US"));
  EXPECT_EQ(harness.StoredRows(), std::vector<std::string>{c.row});
  auto records = object->RunRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].detail.find(c.detail), std::string::npos) << records[0].detail;
  EXPECT_FALSE(object->JudgeDataSourceProvider());
}

// Types 3 and -1 fail with all three providers installed and carry <00038> alone. Types 0, 1 and 2
// each lack their own provider and add a second text, <00039>, <00040> or <00041>. The detail for
// type 1 must list both registry keys that were tried.
INSTANTIATE_TEST_SUITE_P(
    Types, ProviderRecordTest,
    testing::Values(ProviderCase{3, {"0", "1", "2"}, "P|3|||<00038>", "no registry key was probed"},
                    ProviderCase{-1, {"0", "1", "2"}, "P|-1|||<00038>", "source type -1"},
                    ProviderCase{
                        0, {"1", "2"}, "P|0|||<00038><00039>", "microsoft sql server\\8.00.000"},
                    ProviderCase{1,
                                 {"0", "2"},
                                 "P|1|||<00038><00040>",
                                 "HKEY_LOCAL_MACHINE\\software\\microsoft\\office\\8.0\\Access, "
                                 "HKEY_LOCAL_MACHINE\\software\\microsoft\\office\\9.0\\Access"},
                    ProviderCase{2, {}, "P|2|||<00038><00041>", "`zelvik register` writes them"}));

TEST_F(ZelvikDllTest, FoundProblemsReplaceTheTableWithTheirTextsUnchanged) {
  harness_.WriteConfig(kFaultyFacts);
  // The table already holds the old row, and the comparison below is exact, so the row must be
  // gone and not merely followed by the new ones. The "'" in Gh'ost would end a literal early if
  // the text were pasted into the insert statement.
  EXPECT_FALSE(object_->ZelvikNoShow(harness_.ResultConn(std::string(test::kResultTable) + kOldRow),
                                     harness_.SourceConn(), 1, "zh-CN"));
  EXPECT_EQ(harness_.StoredRows(), kFaultyRows);
  EXPECT_EQ(test::RunRows(*object_), kFaultyRows);
  EXPECT_TRUE(object_->ResultWriteFailure().empty());
  // A silent check touches no window.
  EXPECT_FALSE(windows::MessageForm::Default().IsLoaded());
  EXPECT_FALSE(windows::ShowErrInfoForm::Default().IsLoaded());
}

// A check that finds nothing still has to clear the table, otherwise the old problem would seem to
// be the current result.
TEST_F(ZelvikDllTest, MatchingSourceEmptiesTheTableAndLeavesTheProgressWindowOpen) {
  harness_.WriteConfig(kMatchingFacts);
  EXPECT_TRUE(object_->Zelvik(harness_.ResultConn(std::string(test::kResultTable) + kOldRow),
                              harness_.SourceConn(), 1, "zh-CN"));
  EXPECT_TRUE(harness_.StoredRows().empty());
  const windows::MessageForm& progress = windows::MessageForm::Default();
  EXPECT_TRUE(progress.IsVisible());
  EXPECT_EQ(progress.lblMessage.Caption(), "<00035>");
  EXPECT_FALSE(windows::ShowErrInfoForm::Default().IsLoaded());
  // The shared connection string serves the error list, which did not open here, so it stays
  // empty.
  EXPECT_EQ(support::ResultConnectionString(), "");
}

TEST_F(ZelvikDllTest, FailedInteractiveCheckSwapsTheProgressWindowForTheErrorList) {
  harness_.WriteConfig(kFaultyFacts);
  const std::string rConn = harness_.ResultConn();
  EXPECT_FALSE(object_->Zelvik(rConn, harness_.SourceConn(), 1, "zh-CN"));
  EXPECT_FALSE(windows::MessageForm::Default().IsLoaded());
  EXPECT_EQ(support::ResultConnectionString(), rConn);
  // Held by reference to the default instance, so the second check below is seen through the same
  // object if it refills the open window.
  const windows::ShowErrInfoForm& list = windows::ShowErrInfoForm::Default();
  EXPECT_TRUE(list.IsVisible());
  EXPECT_EQ(list.List1.Items(), (std::vector<std::string>{"<S00099>Orders<00015>Region<00042>",
                                                          "<00010>Gh'ost <&> 表<00011>"}));
  EXPECT_TRUE(gui::HeadlessMessageBoxes().empty());

  // A second failed check while the list is open shows its own errors.
  harness_.WriteConfig(Fact("Gone", ""));
  // The list must hold one item now. Three would mean that the new text was added to the two old
  // ones.
  EXPECT_FALSE(object_->Zelvik(rConn, harness_.SourceConn(), 1, "zh-CN"));
  EXPECT_EQ(list.List1.Items(), std::vector<std::string>{"<00010>Gone<00011>"});
}

// The first run leaves two records on the object and the second finds one, so a document carried
// over would show three.
TEST_F(ZelvikDllTest, SecondRunOnOneObjectStartsFromAnEmptyDocument) {
  harness_.WriteConfig(kFaultyFacts);
  const std::string rConn = harness_.ResultConn();
  EXPECT_FALSE(object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, "zh-CN"));
  harness_.WriteConfig(Fact("Gone", ""));
  EXPECT_FALSE(object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, "zh-CN"));
  const std::vector<std::string> second = {"T||Gone||<00010>Gone<00011>"};
  EXPECT_EQ(harness_.StoredRows(), second);
  EXPECT_EQ(test::RunRows(*object_), second);
  EXPECT_EQ(object_->RunRecords().size(), 1u);
}

TEST_F(ZelvikDllTest, ResultDatabaseThatNeverOpensEndsWithAnErrorAndNothingWritten) {
  harness_.WriteConfig(kFaultyFacts);
  // SQLite can create a missing file but not a missing folder, so this connection cannot open.
  const fs::path missing = harness_.Dir() / "no-such-folder" / "result.db";
  const std::string rConn = "Provider=SQLite;Data Source=" + missing.string();
  // The caller gets ObjectClosed, while the reason the database did not open is kept in
  // ResultWriteFailure.
  EXPECT_EQ(
      test::ErrorNumberOf([&] { object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, ""); }),
      errc::ObjectClosed);
  EXPECT_NE(object_->ResultWriteFailure().find("SQLite"), std::string::npos)
      << object_->ResultWriteFailure();
  EXPECT_FALSE(fs::exists(missing.parent_path()));

  // The error leaves Zelvik before the windows are swapped: the progress window stays, the list is
  // not loaded and the shared string is not set.
  EXPECT_THROW(object_->Zelvik(rConn, harness_.SourceConn(), 1, ""), Error);
  EXPECT_TRUE(windows::MessageForm::Default().IsVisible());
  EXPECT_EQ(support::ResultConnectionString(), "");
  EXPECT_FALSE(windows::ShowErrInfoForm::Default().IsLoaded());
}

// The source matches its facts, so false comes from the failed write alone. Unlike a database that
// never opens, a missing table raises no error to the caller.
TEST_F(ZelvikDllTest, ResultDatabaseWithoutTheTableGivesFalseAndAnErrorListThatSaysSo) {
  harness_.WriteConfig(kMatchingFacts);
  const std::string rConn = harness_.ResultConn("CREATE TABLE Other (x);");
  EXPECT_FALSE(object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, ""));
  EXPECT_NE(object_->ResultWriteFailure().find("Zelvik_ErrInfo"), std::string::npos)
      << object_->ResultWriteFailure();

  // Headless message boxes are also written to standard error. Capturing it keeps the test output
  // readable.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(object_->Zelvik(rConn, harness_.SourceConn(), 1, ""));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(windows::ShowErrInfoForm::Default().IsVisible());
  auto boxes = gui::HeadlessMessageBoxes();
  // One box over both calls, so the silent check before raised none.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style, 16);
  EXPECT_EQ(boxes[0].title, "<S00343>");
  EXPECT_NE(boxes[0].prompt.find("Zelvik_ErrInfo"), std::string::npos) << boxes[0].prompt;
}

TEST_F(ZelvikDllTest, FailingThirdInsertKeepsTheFirstTwoRowsAndGivesFalse) {
  harness_.WriteConfig(kFaultyFacts + Fact("Gone", ""));
  // The trigger counts the rows present before each insert: the first sees 0, the second 1, and
  // the third sees 2 and is aborted. ABORT undoes just that statement, so two rows remain unless
  // the caller rolls back more.
  const std::string rConn = harness_.ResultConn(
      std::string(test::kResultTable) +
      "CREATE TRIGGER Full BEFORE INSERT ON Zelvik_ErrInfo"
      " WHEN (SELECT COUNT(*) FROM Zelvik_ErrInfo) >= 2 BEGIN SELECT RAISE(ABORT, 'full'); END;");
  EXPECT_FALSE(object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, ""));
  EXPECT_EQ(harness_.StoredRows(), kFaultyRows);
  // The object keeps all three problems even though the table could take two.
  EXPECT_EQ(object_->RunRecords().size(), 3u);
  EXPECT_NE(object_->ResultWriteFailure().find("full"), std::string::npos);
}

TEST_F(ZelvikDllTest, ResultTableMayHaveMoreColumnsThanTheFive) {
  harness_.WriteConfig(kFaultyFacts);
  // ID comes first and there are seven columns, so an insert of five values works only if it names
  // its columns. ID and Stamp are then filled by SQLite, giving 1|1 and 2|1.
  const std::string rConn = harness_.ResultConn(
      "CREATE TABLE Zelvik_ErrInfo (ID INTEGER PRIMARY KEY AUTOINCREMENT, Type TEXT, TypeValue "
      "TEXT, TableName TEXT, ColumnName TEXT, ErrInfo TEXT, Stamp TEXT DEFAULT "
      "CURRENT_TIMESTAMP);");
  EXPECT_FALSE(object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, ""));
  EXPECT_EQ(harness_.StoredRows(), kFaultyRows);
  EXPECT_EQ(test::SqliteRows(harness_.ResultFile(),
                             "SELECT ID, Stamp IS NOT NULL FROM Zelvik_ErrInfo ORDER BY ID"),
            (std::vector<std::string>{"1|1", "2|1"}));
}

// The directory being listed has a descriptor of its own, which is counted too. It adds one to
// each call, so differences between two calls stay right.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(ZelvikDllTest, NoHandleIsLeftOpen) {
  harness_.WriteConfig(kFaultyFacts);
  const std::string rConn = harness_.ResultConn();
  object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, "");  // the message service is made
  // Taken after a first full run, so that what is opened once and kept does not count as a leak.
  const int before = OpenDescriptors();
  object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, "");
  object_->ZelvikNoShow(rConn, harness_.SourceConn(), 2, "");
  // The changed connection string makes the check throw, so the count below also covers leaving by
  // an error.
  EXPECT_THROW(object_->ZelvikNoShow(rConn + "x", harness_.SourceConn(), 1, ""), Error);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(registry::OpenHandleCount(), 0);
}

TEST_F(ZelvikDllTest, InteractiveModeIsKeptBetweenCalls) {
  harness_.WriteConfig(kMatchingFacts);
  const std::string rConn = harness_.ResultConn();
  EXPECT_TRUE(object_->Zelvik(rConn, harness_.SourceConn(), 1, ""));
  // Closed by hand, so the caption checked next can only come from a window that ZelvikInner
  // opened itself.
  windows::MessageForm::Default().Unload();
  EXPECT_TRUE(object_->ZelvikInner(rConn, harness_.SourceConn(), 1, ""));
  EXPECT_EQ(windows::MessageForm::Default().lblMessage.Caption(), "<00035>");
  windows::MessageForm::Default().Unload();
  // A new object has never been through Zelvik, so the same call stays silent.
  EXPECT_TRUE(MakeRef<ZelvikDll>()->ZelvikInner(rConn, harness_.SourceConn(), 1, ""));
  EXPECT_FALSE(windows::MessageForm::Default().IsLoaded());
}

TEST_F(ZelvikDllTest, ListenerHearsEveryStepOfASilentCheck) {
  harness_.WriteConfig(kFaultyFacts);
  std::vector<std::string> steps;
  // The callback is set for the whole process and captures steps by reference. It must be removed
  // before steps goes out of scope, or a later check would write to a dead vector.
  Settings::Process().SetProgressCallback([&](const Progress& step) {
    steps.push_back(step.text + "|" + step.item + "|" + std::to_string(step.index) + "/" +
                    std::to_string(step.count));
  });
  const std::string rConn = harness_.ResultConn();
  object_->ZelvikNoShow(rConn, harness_.SourceConn(), 1, "");
  object_->ZelvikNoShow(rConn, harness_.SourceConn(), 7, "");
  Settings::Process().SetProgressCallback(nullptr);
  // The first run reports two phases and then the tables as 1/2 and 2/2 with an empty text. The
  // second has source type 7, so <00038> follows <00034> at once and no table is reached.
  EXPECT_EQ(steps,
            (std::vector<std::string>{"<00034>||0/0", "<00035>||0/0", "|Orders|1/2",
                                      "|Gh'ost <&> 表|2/2", "<00034>||0/0", "<00038>||0/0"}));
  EXPECT_FALSE(windows::MessageForm::Default().IsLoaded());
}

TEST_F(ZelvikDllTest, LateBoundByNameAndByDispatchId) {
  harness_.WriteConfig(kFaultyFacts);
  // Held as a plain Object, so the calls below go through dispatch and not through the methods of
  // ZelvikDll.
  Ref<Object> late = com::CreateObject("Zelvik.ZelvikDll");
  // The name is written in lower case, so the lookup must ignore case.
  EXPECT_EQ(late->GetIdOfName("zelviknoshow"), 1);
  EXPECT_EQ(late->GetIdOfName("JudgeDataSourceAndTable"), 5);
  EXPECT_FALSE(late->Invoke(4, InvokeKind::Method, {}).ToBool()) << "nothing stored yet";
  Variant verdict = com::CallByName(*late, "ZelvikNoShow",
                                    {Variant(harness_.ResultConn()), Variant(harness_.SourceConn()),
                                     Variant(int16_t{1}), Variant("zh-CN")});
  EXPECT_EQ(verdict.Kind(), VariantKind::Boolean);
  EXPECT_FALSE(verdict.ToBool());
  EXPECT_EQ(harness_.StoredRows(), kFaultyRows);
  // Compared with VariantTrue, since a COM boolean converted to a number is -1 and not 1.
  EXPECT_EQ(late->Invoke(4, InvokeKind::Method, {}).ToInt32(), VariantTrue);
  EXPECT_FALSE(late->Invoke(5, InvokeKind::Method, {}).ToBool());
}

}  // namespace
}  // namespace zelvik::entry
