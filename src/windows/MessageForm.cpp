#include "windows/MessageForm.h"

namespace zelvik::windows {
namespace {

gui::FormLayout StoredLayout() {
  return {"MessageForm",
          "MessageForm",
          {6285, 5235, 4260, 1425},
          {
              {"KivFrmCaptionMgr",
               "KivFrmCaption",
               {},
               "MessageForm",
               gui::Font{"宋体", 8.25, 400, 134}},
              {"btnClose",
               "KivCommandButton",
               {1560, 960, 975, 375},
               "确定",
               gui::Font{"MS Sans Serif", 8.25, 400, 0}},
              {"lblMessage", "KivLabel", {0, 0, 4095, 855}, "Label1", std::nullopt},
          }};
}

}  // namespace

MessageForm& MessageForm::Default() { return gui::DefaultInstance<MessageForm>(); }

MessageForm::MessageForm() : gui::Form(StoredLayout()), lblMessage(ControlNamed("lblMessage")) {}

void MessageForm::OnClick(std::string_view control) {
  if (control == "btnClose") Unload();
}

void ShowProgressText(std::string text) {
  MessageForm::Default().lblMessage.SetCaption(std::move(text));
  gui::DrawNow();
}

}  // namespace zelvik::windows
