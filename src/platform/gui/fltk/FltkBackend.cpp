#include "platform/gui/fltk/FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cmath>

#include "platform/gui/fltk/FltkWindow.h"
#include "platform/gui/fltk/MessageDialog.h"
#include "platform/gui/fltk/XConnection.h"

namespace zelvik::gui::fltk {
namespace {

int32_t DisplayDpi() {
  float horizontal = 0;
  float vertical = 0;
  Fl::screen_dpi(horizontal, vertical);
  return horizontal > 0 ? static_cast<int32_t>(std::lround(horizontal)) : 96;
}

}  // namespace

FltkBackend::FltkBackend() : dpi_(DisplayDpi()), fonts_(dpi_) { Fl::scheme("gtk+"); }

std::unique_ptr<NativeWindow> FltkBackend::CreateWindow(Form& form) {
  return std::make_unique<FltkWindow>(*this, form);
}

int32_t FltkBackend::ShowMessageBox(const std::string& prompt, int32_t style,
                                    const std::string& title) {
  return ShowMessageDialog(*this, prompt, style, title);
}

void FltkBackend::DrawNow() { DrawPending(); }

void FltkBackend::RunUntilNoFormVisible() {
  while (!shown_.empty()) HandleNextEvents();
}

void FltkBackend::HandleNextEvents() {
  ++handling_;
  Fl::wait();
  --handling_;
}

void FltkBackend::Discard(Fl_Window* window) {
  if (handling_ > 0) {
    Fl::delete_widget(window);
  } else {
    delete window;
  }
  DrawPending();
}

}  // namespace zelvik::gui::fltk
