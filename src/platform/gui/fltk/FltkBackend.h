#pragma once

#include <set>

#include "platform/gui/Backend.h"
#include "platform/gui/fltk/Fonts.h"

class Fl_Window;

namespace zelvik::gui::fltk {

class FltkWindow;

// Windows on an X display through FLTK, all on the thread that opened it.
class FltkBackend : public Backend {
 public:
  FltkBackend();

  std::string_view Name() const override { return "fltk"; }
  int32_t Dpi() const override { return dpi_; }
  std::unique_ptr<NativeWindow> CreateWindow(Form& form) override;
  int32_t ShowMessageBox(const std::string& prompt, int32_t style,
                         const std::string& title) override;
  void DrawNow() override;
  void RunUntilNoFormVisible() override;

  Fonts& FontsInUse() { return fonts_; }
  // Waits for the user's next input and handles it.
  void HandleNextEvents();
  void Shown(FltkWindow& window) { shown_.insert(&window); }
  void Gone(FltkWindow& window) { shown_.erase(&window); }
  // Takes a window away; one that goes in its own callback goes once the
  // callback has returned.
  void Discard(Fl_Window* window);

 private:
  int32_t dpi_;
  Fonts fonts_;
  std::set<FltkWindow*> shown_;
  int handling_ = 0;
};

}  // namespace zelvik::gui::fltk
