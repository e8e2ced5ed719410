#include <gtest/gtest.h>

#include <thread>

#include "platform/gui/Headless.h"
#include "windows/MessageForm.h"

namespace zelvik::windows {
namespace {

TEST(MessageFormTest, StoredLayoutLabelAndCloseButton) {
  MessageForm& form = MessageForm::Default();
  EXPECT_EQ(&MessageForm::Default(), &form);
  ShowProgressText("checking");
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_FALSE(form.IsVisible());
  form.Show();
  auto window = gui::FindHeadlessWindow("MessageForm");
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->visible);
  EXPECT_EQ(window->clientArea, (gui::Rect{419, 349, 284, 95}));
  EXPECT_EQ(window->Control("lblMessage").caption, "checking");
  EXPECT_EQ(window->Control("lblMessage").area, (gui::Rect{0, 0, 273, 57}));
  EXPECT_EQ(window->Control("btnClose").caption, "确定");
  EXPECT_EQ(window->Control("KivFrmCaptionMgr").caption, "MessageForm");

  std::string otherCaption;
  std::thread([&] { otherCaption = MessageForm::Default().lblMessage.Caption(); }).join();
  EXPECT_EQ(otherCaption, "Label1");

  form.Click("btnClose");
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_FALSE(gui::FindHeadlessWindow("MessageForm"));
  EXPECT_EQ(form.lblMessage.Caption(), "Label1");
}

}  // namespace
}  // namespace zelvik::windows
