#pragma once

#include <string_view>

#include "platform/gui/Form.h"

namespace zelvik::windows {

// The error list window of a failed interactive check: it lists the
// ErrInfo texts stored in the result table of the module-wide result
// connection string, and one button closes it.
class ShowErrInfoForm : public gui::Form {
 public:
  static constexpr std::string_view kFormName = "ShowErrInfoForm";
  // The one instance of the calling thread.
  static ShowErrInfoForm& Default();

  ShowErrInfoForm();

  // Shows the errors of the check that has just failed: a window still open
  // from an earlier check lists the result table afresh.
  void ShowErrors();

  gui::Control& List1;  // NOLINT(readability-identifier-naming): the layout's name

 protected:
  // Reads the list. A result database that does not open, or whose table
  // cannot be read, shows one message box; nothing fails out of here.
  void OnLoad() override;
  void OnClick(std::string_view control) override;
};

}  // namespace zelvik::windows
