#pragma once

#include <string>

#include "platform/gui/Backend.h"

namespace zelvik::gui {

// The symbol that the display backend's module exports: it opens the
// display that DISPLAY names and makes the backend, or gives nullptr and
// says why not in *failure. Called once per process.
inline constexpr const char* kDisplayModuleEntry = "ZelvikOpenDisplayBackend";
using DisplayModuleEntry = Backend* (*)(std::string* failure);

// The FLTK backend for the calling thread, or nullptr and why not. Nothing
// of X11 or FLTK is loaded until a display is set; the module is loaded and
// the display opened once, and its windows belong to the thread that did it.
Backend* OpenFltkBackend(std::string& whyNot);

}  // namespace zelvik::gui
