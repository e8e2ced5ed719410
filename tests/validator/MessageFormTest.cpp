#include <gtest/gtest.h>

#include <thread>

#include "windows/MessageForm.h"

namespace zelvik::windows {
namespace {

TEST(MessageForm, OneInstancePerThreadWhoseLabelLoadsItAndUnloadResetsIt) {
  MessageForm& form = MessageForm::Default();
  form.Unload();
  EXPECT_EQ(&MessageForm::Default(), &form);
  form.lblMessage.SetCaption("checking");
  EXPECT_TRUE(form.IsLoaded());
  EXPECT_FALSE(form.IsVisible());
  form.Show();
  EXPECT_TRUE(form.IsVisible());

  std::string otherCaption;
  bool otherLoaded = true;
  std::thread([&] {
    otherCaption = MessageForm::Default().lblMessage.Caption();
    otherLoaded = MessageForm::Default().IsLoaded();
  }).join();
  EXPECT_EQ(otherCaption, "Label1");
  EXPECT_FALSE(otherLoaded);

  form.Unload();
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_FALSE(form.IsVisible());
  EXPECT_EQ(form.lblMessage.Caption(), "Label1");
}

}  // namespace
}  // namespace zelvik::windows
