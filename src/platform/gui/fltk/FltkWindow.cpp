#include "platform/gui/fltk/FltkWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/gui/Form.h"
#include "platform/gui/fltk/FltkBackend.h"
#include "platform/gui/fltk/Labels.h"
#include "platform/gui/fltk/LineBreaks.h"
#include "platform/gui/fltk/XConnection.h"

namespace zelvik::gui::fltk {
namespace {

constexpr char kLabel[] = "KivLabel";
constexpr char kCommandButton[] = "KivCommandButton";
constexpr char kListBox[] = "KivListBox";
constexpr char kFormCaption[] = "KivFrmCaption";

// A press runs the form's handler for the button.
class FormButton : public Fl_Button {
 public:
  FormButton(const Rect& area, Form& form, std::string name)
      : Fl_Button(area.left, area.top, area.width, area.height),
        form_(form),
        name_(std::move(name)) {
    callback(&FormButton::OnPress);
  }

 private:
  static void OnPress(Fl_Widget* widget, void*) {
    auto* button = static_cast<FormButton*>(widget);
    // Nothing may be thrown through FLTK; a failing handler is reported
    // as the host language's runtime on Windows reports it, and the window
    // goes on.
    try {
      button->form_.Click(button->name_);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "%s: %s\n", button->name_.c_str(), failure.what());
    }
  }

  Form& form_;
  std::string name_;
};

// A form's label. FLTK breaks a label's lines only at blanks, so Chinese
// text, which has none, would run past the edge on one line; this one
// breaks them as the forms' own platform does.
class WrappingLabel : public Fl_Box {
 public:
  explicit WrappingLabel(const Rect& area) : Fl_Box(area.left, area.top, area.width, area.height) {
    box(FL_FLAT_BOX);
  }

  void SetText(std::string text) {
    text_ = std::move(text);
    redraw();
  }

 protected:
  void draw() override {
    draw_box();
    // Where FLTK puts a label aligned to the left inside its box.
    int left = x() + Fl::box_dx(box());
    int width = w() - Fl::box_dw(box());
    if (width > 11) {
      left += 3;
      width -= 6;
    }
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    const std::string lines = BrokenIntoLines(text_, width, [](std::string_view piece) {
      return fl_width(piece.data(), static_cast<int>(piece.size()));
    });
    // No symbols: an "@" in a caption is a letter.
    fl_draw(lines.c_str(), left, y() + Fl::box_dy(box()), width, h() - Fl::box_dh(box()),
            FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_CLIP, nullptr, 0);
  }

 private:
  std::string text_;
};

// The font of controls that store none is the form's, which its caption
// manager holds.
std::optional<Font> FormFont(const FormLayout& layout) {
  for (const ControlLayout& control : layout.controls) {
    if (control.className == kFormCaption && control.font) return control.font;
  }
  return std::nullopt;
}

}  // namespace

FltkWindow::FltkWindow(FltkBackend& backend, Form& form) : backend_(backend), form_(form) {
  const FormLayout& layout = form.Layout();
  const int32_t dpi = backend.Dpi();
  const Rect client = ToPixels(layout.clientArea, dpi);
  window_ = new Fl_Double_Window(client.left, client.top, client.width, client.height);
  window_->copy_label(layout.caption.c_str());
  window_->xclass(layout.name.c_str());
  window_->size_range(client.width, client.height, client.width, client.height);
  window_->callback(&FltkWindow::OnClose, this);
  const std::optional<Font> formFont = FormFont(layout);
  Fonts& fonts = backend.FontsInUse();
  for (const ControlLayout& control : layout.controls) {
    const Rect area = ToPixels(control.area, dpi);
    const std::optional<Font>& font = control.font ? control.font : formFont;
    Fl_Widget* widget = nullptr;
    if (control.className == kLabel) {
      auto* label = new WrappingLabel(area);
      label->SetText(control.caption);
      widget = label;
    } else if (control.className == kCommandButton) {
      widget = new FormButton(area, form, control.name);
    } else if (control.className == kListBox) {
      auto* list = new Fl_Hold_Browser(area.left, area.top, area.width, area.height);
      // Item texts are the user's data, never formatting.
      list->format_char(0);
      list->textfont(fonts.Face(font));
      list->textsize(fonts.Size(font));
      widget = list;
    }
    if (widget != nullptr) {
      widget->labelfont(fonts.Face(font));
      widget->labelsize(fonts.Size(font));
      if (control.className == kCommandButton) {
        widget->copy_label(LiteralLabel(control.caption).c_str());
      }
    }
    widgets_.push_back(widget);
  }
  window_->end();
}

FltkWindow::~FltkWindow() {
  backend_.Gone(*this);
  backend_.Discard(window_);
}

void FltkWindow::Show() {
  const bool first = !window_->shown();
  window_->show();
  SetTitleText(*window_);
  backend_.Shown(*this);
  if (first) {
    DrawOnceMapped(*window_);
  } else {
    DrawPending();
  }
}

void FltkWindow::SetCaption(size_t control, const std::string& caption) {
  if (form_.Layout().controls.at(control).className == kFormCaption) {
    window_->copy_label(caption.c_str());
    if (window_->shown()) SetTitleText(*window_);
  } else if (auto* label = dynamic_cast<WrappingLabel*>(widgets_.at(control))) {
    label->SetText(caption);
  } else if (Fl_Widget* widget = widgets_.at(control)) {
    widget->copy_label(LiteralLabel(caption).c_str());
    widget->redraw();
  }
  // The check that changes a caption keeps the thread until it ends, and
  // no event loop would draw the change before that.
  if (window_->shown()) DrawPending();
}

void FltkWindow::AddItem(size_t control, const std::string& text) {
  if (auto* list = dynamic_cast<Fl_Hold_Browser*>(widgets_.at(control))) list->add(text.c_str());
}

void FltkWindow::Clear(size_t control) {
  if (auto* list = dynamic_cast<Fl_Hold_Browser*>(widgets_.at(control))) list->clear();
}

void FltkWindow::OnClose(Fl_Widget*, void* self) {
  // Escape is no way to close a form; the close box unloads it, as it does
  // on Windows.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  static_cast<FltkWindow*>(self)->form_.Unload();
}

}  // namespace zelvik::gui::fltk
