#include "windows/MessageForm.h"

namespace zelvik::windows {

void Label::SetCaption(std::string caption) {
  form_->Load();
  caption_ = std::move(caption);
}

MessageForm& MessageForm::Default() {
  thread_local MessageForm form;
  return form;
}

void MessageForm::Show() {
  Load();
  visible_ = true;
}

void MessageForm::Unload() {
  loaded_ = false;
  visible_ = false;
  lblMessage.caption_ = lblMessage.initialCaption_;
}

}  // namespace zelvik::windows
