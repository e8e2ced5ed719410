#pragma once

#include <string>

class Fl_Window;

// The module's only contact with Xlib: opening the display, drawing while
// the host's thread runs a check instead of an event loop, and the windows'
// titles.
namespace zelvik::gui::fltk {

// Opens the display that DISPLAY names and gives it to FLTK, which would
// end the process if it had to open one itself and could not.
bool OpenXDisplay(std::string& failure);

// Handles what the server has sent about exposed, mapped or moved windows
// (never the user's input, which waits for the event loop), draws every
// damaged window, and returns once the server has done the drawing.
void DrawPending();

// Draws a window that has just been shown. The server lets a window be
// drawn only once it is mapped, which a window manager may do a moment
// later; the wait for that is bounded.
void DrawOnceMapped(Fl_Window& window);

// Gives a shown window's title to window managers as the text it is. FLTK
// stores the UTF-8 bytes of WM_NAME typed as STRING, which is Latin-1, so
// that a manager reading only WM_NAME shows Chinese garbled; this types
// them as compound text (or UTF8_STRING where that cannot hold them).
void SetTitleText(Fl_Window& window);

}  // namespace zelvik::gui::fltk
