#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/gui/Backend.h"
#include "platform/gui/Control.h"
#include "platform/gui/Layout.h"
#include "runtime/RuntimeApi.h"

namespace zelvik::gui {

// A window built from its stored layout. Unloaded, it holds only the
// layout; loading makes the backend's window and runs the load handler;
// unloading takes the window away and returns the controls to the layout.
class ZELVIK_RUNTIME_API Form {
 public:
  explicit Form(FormLayout layout);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormLayout& Layout() const noexcept { return layout_; }
  bool IsLoaded() const noexcept { return window_ != nullptr; }
  bool IsVisible() const noexcept { return visible_; }

  // Does nothing when loaded already.
  void Load();
  // Modeless and without an owner; loads the form first when needed.
  void Show();
  void Unload();

  // Fails with errc::ItemNotFound for a name the layout lacks.
  Control& ControlNamed(std::string_view name) const;
  const std::vector<Ref<Control>>& Controls() const noexcept { return controls_; }
  // What the user's press on a button does.
  void Click(std::string_view control);

  // For the controls: the backend's window, loaded first.
  NativeWindow& Window();

 protected:
  virtual void OnLoad() {}
  virtual void OnClick(std::string_view control) {}

 private:
  FormLayout layout_;
  std::vector<Ref<Control>> controls_;
  std::unique_ptr<NativeWindow> window_;
  bool visible_ = false;
};

// The one instance of a form on the calling thread, made on first use and
// kept by the layer until the thread ends, so that every module of the
// process that shows the form shows the same window.
ZELVIK_RUNTIME_API Form& DefaultInstanceOf(std::string_view formName, Form* (*make)());

template <class F>
F& DefaultInstance() {
  return static_cast<F&>(DefaultInstanceOf(F::kFormName, []() -> Form* { return new F(); }));
}

}  // namespace zelvik::gui
