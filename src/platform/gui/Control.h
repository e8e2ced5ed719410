#pragma once

#include <string>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/gui/Layout.h"
#include "runtime/RuntimeApi.h"

namespace zelvik::gui {

class Form;

// Dispatch ids of the maker's controls, for late-bound callers.
namespace control_member {
inline constexpr DispId Caption = 1;
inline constexpr DispId AddItem = 2;
inline constexpr DispId Clear = 3;
inline constexpr DispId ListCount = 4;
}  // namespace control_member

// One control of a form, late bound like the maker's controls. Touching a
// control loads its form, as it does on Windows.
class ZELVIK_RUNTIME_API Control : public Object {
 public:
  Control(Form& form, size_t index);

  const ControlLayout& Layout() const;
  const std::string& Name() const { return Layout().name; }

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string caption);
  // The items of a list box, in the order appended.
  const std::vector<std::string>& Items() const noexcept { return items_; }
  void AddItem(std::string text);
  void Clear();

 private:
  friend class Form;
  // Back to the stored layout, as an unloaded form's controls are.
  void Reset();

  Form* form_;
  size_t index_;
  std::string caption_;
  std::vector<std::string> items_;
};

// Makes the control that a layout's class names; fails with
// errc::ClassNotRegistered for a class the layer does not have.
Ref<Control> MakeControl(Form& form, size_t index);

}  // namespace zelvik::gui
