#include "platform/gui/fltk/MessageDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gui/MessageBoxStyle.h"
#include "platform/gui/fltk/FltkBackend.h"
#include "platform/gui/fltk/Labels.h"
#include "platform/gui/fltk/XConnection.h"

namespace zelvik::gui::fltk {
namespace {

constexpr int32_t Scaled(int32_t pixelsAt96, int32_t dpi) { return pixelsAt96 * dpi / 96; }

// A round sign (a triangle for a warning) with its symbol.
class IconBox : public Fl_Widget {
 public:
  IconBox(const Rect& area, MessageBoxIcon icon)
      : Fl_Widget(area.left, area.top, area.width, area.height), icon_(icon) {}

  void draw() override {
    const char* symbol = "i";
    Fl_Color sign = fl_rgb_color(40, 100, 210);
    Fl_Color ink = FL_WHITE;
    switch (icon_) {
      case MessageBoxIcon::Error:
        sign = fl_rgb_color(210, 40, 40);
        symbol = "×";
        break;
      case MessageBoxIcon::Question:
        symbol = "?";
        break;
      case MessageBoxIcon::Warning:
        sign = fl_rgb_color(240, 200, 30);
        ink = FL_BLACK;
        symbol = "!";
        break;
      default:
        break;
    }
    fl_color(sign);
    if (icon_ == MessageBoxIcon::Warning) {
      fl_polygon(x() + w() / 2, y(), x() + w() - 1, y() + h() - 1, x(), y() + h() - 1);
    } else {
      fl_pie(x(), y(), w(), h(), 0, 360);
    }
    fl_color(ink);
    fl_font(FL_HELVETICA_BOLD, h() * 2 / 3);
    fl_draw(symbol, x(), y() + h() / 8, w(), h(), FL_ALIGN_CENTER);
  }

 private:
  MessageBoxIcon icon_;
};

struct Choice {
  int32_t result = 0;
};

struct ButtonTarget {
  Fl_Window* dialog;
  Choice* choice;
  int32_t result;
};

void OnButton(Fl_Widget*, void* data) {
  auto* target = static_cast<ButtonTarget*>(data);
  target->choice->result = target->result;
  target->dialog->hide();
}

struct CloseTarget {
  Choice* choice;
  int32_t result;
};

void OnClose(Fl_Widget* window, void* data) {
  auto* target = static_cast<CloseTarget*>(data);
  // A box without a way out but its buttons stays, as on Windows.
  if (target->result == 0) return;
  target->choice->result = target->result;
  window->hide();
}

}  // namespace

int32_t ShowMessageDialog(FltkBackend& backend, const std::string& prompt, int32_t style,
                          const std::string& title) {
  const MessageBoxStyle parsed = ParseMessageBoxStyle(style);
  const int32_t dpi = backend.Dpi();
  const Fl_Font face = backend.FontsInUse().DefaultFace();
  const int size = Scaled(12, dpi);
  const std::string text = LiteralLabel(prompt);

  const int32_t margin = Scaled(16, dpi);
  const Rect iconArea = MessageBoxIconArea(dpi);
  const bool hasIcon = parsed.icon != MessageBoxIcon::NoIcon;
  const int32_t textLeft = hasIcon ? iconArea.left + iconArea.width + Scaled(12, dpi) : margin;
  int textWidth = Scaled(420, dpi);
  int textHeight = 0;
  fl_font(face, size);
  fl_measure(text.c_str(), textWidth, textHeight, 0);
  const int32_t bodyHeight = std::max(textHeight, hasIcon ? iconArea.height : 0);
  const Rect row = MessageBoxButtonRow(parsed.buttons.size(), dpi);
  const int32_t width =
      std::max({textLeft + textWidth + margin, row.width + 2 * margin, Scaled(220, dpi)});
  const int32_t height = margin + bodyHeight + margin + row.height;

  Choice choice;
  Fl_Double_Window dialog((Fl::w() - width) / 2, (Fl::h() - height) / 2, width, height);
  dialog.copy_label(title.c_str());
  dialog.xclass("MessageBox");
  CloseTarget close{&choice, parsed.closeResult};
  dialog.callback(&OnClose, &close);
  if (hasIcon) new IconBox(iconArea, parsed.icon);
  auto* body = new Fl_Box(textLeft, margin, textWidth, bodyHeight);
  body->copy_label(text.c_str());
  body->labelfont(face);
  body->labelsize(size);
  body->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_WRAP);
  std::vector<ButtonTarget> targets(parsed.buttons.size());
  Fl_Button* defaultButton = nullptr;
  for (size_t i = 0; i < parsed.buttons.size(); ++i) {
    const Rect area = MessageBoxButtonArea(i, parsed.buttons.size(), width, height, dpi);
    auto* button = new Fl_Button(area.left, area.top, area.width, area.height);
    button->copy_label(parsed.buttons[i].caption.c_str());
    button->labelfont(face);
    button->labelsize(size);
    targets[i] = {&dialog, &choice, parsed.buttons[i].result};
    button->callback(&OnButton, &targets[i]);
    if (i == parsed.defaultButton) defaultButton = button;
  }
  defaultButton->shortcut(FL_Enter);
  dialog.end();
  dialog.set_modal();
  dialog.show();
  defaultButton->take_focus();
  DrawOnceMapped(dialog);
  while (dialog.shown()) backend.HandleNextEvents();
  return choice.result;
}

}  // namespace zelvik::gui::fltk
