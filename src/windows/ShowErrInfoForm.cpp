#include "windows/ShowErrInfoForm.h"

#include <exception>
#include <memory>

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "support/modGlobal.h"

namespace zelvik::windows {
namespace {

constexpr const char* kOpenFailureTitle = "Morv.Plav.Drenk.Sorvane.00343";
constexpr int32_t kErrorIconOkOnly = 16;

gui::FormLayout StoredLayout() {
  return {
      "ShowErrInfoForm",
      "错误信息",
      {6255, 4485, 4680, 3330},
      {
          {"List1", "KivListBox", {360, 240, 4095, 2595}, "", std::nullopt},
          {"KivFrmCaptionMgr", "KivFrmCaption", {}, "错误信息", gui::Font{"宋体", 8.25, 400, 134}},
          {"Command1",
           "KivCommandButton",
           {1680, 2880, 975, 375},
           "确定",
           gui::Font{"MS Sans Serif", 8.25, 400, 0}},
      }};
}

void ShowFailure(const std::exception& failure) {
  // A message box that cannot be shown leaves the window empty all the same.
  try {
    support::ShowMessageBox(failure.what(), kErrorIconOkOnly,
                            support::GetResString(kOpenFailureTitle), "", 0);
  } catch (...) {
  }
}

}  // namespace

ShowErrInfoForm& ShowErrInfoForm::Default() { return gui::DefaultInstance<ShowErrInfoForm>(); }

ShowErrInfoForm::ShowErrInfoForm() : gui::Form(StoredLayout()), List1(ControlNamed("List1")) {}

void ShowErrInfoForm::ShowErrors() {
  if (IsLoaded()) {
    List1.Invoke(gui::control_member::Clear, InvokeKind::Method, {});
    OnLoad();
  }
  Show();
}

void ShowErrInfoForm::OnLoad() {
  auto connection = std::make_unique<ado::Connection>();
  try {
    connection->Open(support::ResultConnectionString(), "", "");
    connection->SetCursorLocation(ado::adUseClient);
  } catch (const std::exception& failure) {
    connection.reset();
    ShowFailure(failure);
    return;
  }
  ado::Recordset errors;
  try {
    errors.Open("select ErrInfo from Zelvik_ErrInfo ", *connection);
  } catch (const std::exception& failure) {
    // An empty list would read as "no errors" after a failed check.
    ShowFailure(failure);
    return;
  }
  try {
    if (errors.RecordCount() > 0) {
      errors.MoveFirst();
      while (!errors.EOF_()) {
        try {
          Variant text(errors.GetFields().Item(0).Value().ToText());
          List1.Invoke(gui::control_member::AddItem, InvokeKind::Method, {&text, 1});
        } catch (...) {
          // A row without a text (a null) is passed over.
        }
        errors.MoveNext();
      }
    }
  } catch (...) {
    // The items listed so far stay.
  }
  try {
    errors.Close();
  } catch (...) {
  }
}

void ShowErrInfoForm::OnClick(std::string_view control) {
  if (control == "Command1") Unload();
}

}  // namespace zelvik::windows
