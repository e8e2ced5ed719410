#pragma once

#include <string>
#include <string_view>

#include "platform/gui/Form.h"

namespace zelvik::windows {

// The progress window of an interactive check: a label that the check
// writes into and a button that closes the window.
class MessageForm : public gui::Form {
 public:
  static constexpr std::string_view kFormName = "MessageForm";
  // The one instance of the calling thread.
  static MessageForm& Default();

  MessageForm();

  gui::Control& lblMessage;  // NOLINT(readability-identifier-naming): the layout's name

 protected:
  void OnClick(std::string_view control) override;
};

// Puts a progress text into the progress window's label and paints it.
void ShowProgressText(std::string text);

}  // namespace zelvik::windows
