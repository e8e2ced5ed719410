#include "platform/gui/fltk/Labels.h"

namespace zelvik::gui::fltk {

std::string LiteralLabel(const std::string& text) {
  std::string literal;
  literal.reserve(text.size());
  for (char c : text) {
    literal += c;
    if (c == '@') literal += '@';
  }
  return literal;
}

}  // namespace zelvik::gui::fltk
