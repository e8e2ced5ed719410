#pragma once

#include <string>

namespace zelvik::gui::fltk {

// FLTK reads "@" in a label as the start of a drawn symbol and drops what
// follows it; captions are text, so every "@" is doubled to stand for itself.
std::string LiteralLabel(const std::string& text);

}  // namespace zelvik::gui::fltk
