#pragma once

#include <cstdint>
#include <string>

namespace zelvik::gui::fltk {

class FltkBackend;

// A modal box with the icon and buttons that the style asks for
// (MessageBoxStyle.h); returns the result of the button the user pressed.
int32_t ShowMessageDialog(FltkBackend& backend, const std::string& prompt, int32_t style,
                          const std::string& title);

}  // namespace zelvik::gui::fltk
