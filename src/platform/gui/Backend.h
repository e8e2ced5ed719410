#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/RuntimeApi.h"

namespace zelvik::gui {

class Form;

// The window a backend shows for one loaded form. It lives from the load
// to the unload; the form tells it every change of its state.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual void Show() = 0;
  virtual void SetCaption(size_t control, const std::string& caption) = 0;
  virtual void AddItem(size_t control, const std::string& text) = 0;
  virtual void Clear(size_t control) = 0;
};

// Where windows appear. A backend calls Form::Click when the user presses
// a button of one of its windows.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::string_view Name() const = 0;
  virtual int32_t Dpi() const = 0;
  virtual std::unique_ptr<NativeWindow> CreateWindow(Form& form) = 0;
  // Modal; the result is the button pressed (1 for OK), as the style's
  // Windows convention numbers it (MessageBoxStyle.h).
  virtual int32_t ShowMessageBox(const std::string& prompt, int32_t style,
                                 const std::string& title) = 0;
  virtual void DrawNow() = 0;
  virtual void RunUntilNoFormVisible() = 0;
};

// The backend that the WindowBackend setting names, or the best one that
// works here when it names none: FLTK when a display opens, else headless.
// Fails with errc::InvalidArgument for a name the build does not have, and
// with errc::Fail when the named one cannot work (no display).
ZELVIK_RUNTIME_API Backend& CurrentBackend();

// Message boxes of the maker's component and of the library show here.
ZELVIK_RUNTIME_API int32_t ShowMessageBox(const std::string& prompt, int32_t style,
                                          const std::string& title);
// Paints what has changed; nothing to do without a display.
ZELVIK_RUNTIME_API void DrawNow();
// Handles the user's input until no form of this thread is visible; returns
// at once without a display.
ZELVIK_RUNTIME_API void RunUntilNoFormVisible();

}  // namespace zelvik::gui
