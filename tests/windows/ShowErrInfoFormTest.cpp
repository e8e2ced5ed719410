#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Headless.h"
#include "support/RegisteredEnvironment.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "support/modGlobal.h"
#include "windows/ShowErrInfoForm.h"

namespace zelvik::windows {
namespace {

constexpr const char* kTable =
    "CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, ColumnName TEXT,"
    " ErrInfo TEXT);";

struct ListCase {
  const char* name;
  std::string script;  // run in the result database; empty: there is none
  std::vector<std::string> items;
  // The start of the one message box's prompt; empty: no box.
  std::string prompt;
};

class ShowErrInfoFormTest : public testing::TestWithParam<ListCase> {
 protected:
  void SetUp() override {
    test::UseMarkedCatalogue();
    gui::ForgetHeadlessMessageBoxes();
  }
  void TearDown() override { ShowErrInfoForm::Default().Unload(); }

  std::string Database() const { return (dir_ / "result.db").string(); }
  test::TempDir dir_;
};

TEST_P(ShowErrInfoFormTest, ListsTheStoredTextsOrShowsOneMessageBox) {
  const ListCase& c = GetParam();
  if (!c.script.empty()) test::CreateSqliteFile(Database(), c.script);
  support::SetResultConnectionString("Provider=SQLite;Data Source=" + Database());
  ShowErrInfoForm& form = ShowErrInfoForm::Default();
  testing::internal::CaptureStderr();
  form.ShowErrors();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(form.IsVisible());
  EXPECT_EQ(form.List1.Items(), c.items);
  EXPECT_EQ(gui::FindHeadlessWindow("ShowErrInfoForm")->Control("List1").items, c.items);
  std::vector<gui::HeadlessMessageBox> boxes = gui::HeadlessMessageBoxes();
  if (c.prompt.empty()) {
    EXPECT_TRUE(boxes.empty()) << boxes.front().prompt;
    return;
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style, 16);
  EXPECT_EQ(boxes[0].title, "<S00343>");
  EXPECT_EQ(boxes[0].prompt.rfind(c.prompt, 0), 0u) << boxes[0].prompt;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowErrInfoFormTest,
    testing::Values(
        ListCase{"ThreeRowsInTheOrderTheDatabaseGives",
                 std::string(kTable) +
                     "INSERT INTO Zelvik_ErrInfo (ErrInfo) VALUES ('第一'), ('it''s'), ('<&>');",
                 {"第一", "it's", "<&>"},
                 ""},
        ListCase{"EmptyTable", kTable, {}, ""},
        ListCase{"NullRowIsPassedOver",
                 std::string(kTable) +
                     "INSERT INTO Zelvik_ErrInfo (ErrInfo) VALUES ('a'), (NULL), ('b');",
                 {"a", "b"},
                 ""},
        ListCase{"DatabaseThatDoesNotOpen", "", {}, "SQLite: "},
        // An empty list would read as "no errors" after a failed check.
        ListCase{"TableThatCannotBeRead", "CREATE TABLE Other (x);", {}, "SQLite: "}),
    [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST_F(ShowErrInfoFormTest, ShownAgainWhileOpenItListsTheTableAfresh) {
  test::CreateSqliteFile(
      Database(), std::string(kTable) + "INSERT INTO Zelvik_ErrInfo (ErrInfo) VALUES ('old');");
  support::SetResultConnectionString("Provider=SQLite;Data Source=" + Database());
  ShowErrInfoForm& form = ShowErrInfoForm::Default();
  form.ShowErrors();
  EXPECT_EQ(form.List1.Items(), std::vector<std::string>{"old"});
  test::CreateSqliteFile(Database(),
                         "DELETE FROM Zelvik_ErrInfo;"
                         "INSERT INTO Zelvik_ErrInfo (ErrInfo) VALUES ('new1'), ('new2');");
  form.ShowErrors();
  EXPECT_EQ(form.List1.Items(), (std::vector<std::string>{"new1", "new2"}));
  form.Click("Command1");
  EXPECT_FALSE(form.IsLoaded());
}

}  // namespace
}  // namespace zelvik::windows
