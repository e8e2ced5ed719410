#pragma once

#include <string>
#include <vector>

#include "platform/gui/Backend.h"

class Fl_Double_Window;
class Fl_Widget;

namespace zelvik::gui::fltk {

class FltkBackend;

// A form's window: the maker's label, command button and list box as FLTK
// widgets at their stored places, and the caption manager as the title.
class FltkWindow : public NativeWindow {
 public:
  FltkWindow(FltkBackend& backend, Form& form);
  ~FltkWindow() override;
  FltkWindow(const FltkWindow&) = delete;
  FltkWindow& operator=(const FltkWindow&) = delete;

  void Show() override;
  void SetCaption(size_t control, const std::string& caption) override;
  void AddItem(size_t control, const std::string& text) override;
  void Clear(size_t control) override;

 private:
  static void OnClose(Fl_Widget* widget, void* self);

  FltkBackend& backend_;
  Form& form_;
  Fl_Double_Window* window_;
  // By control index; nullptr where a control is no widget of its own.
  std::vector<Fl_Widget*> widgets_;
};

}  // namespace zelvik::gui::fltk
