#include "platform/gui/fltk/XConnection.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>

namespace zelvik::gui::fltk {
namespace {

// Long enough for a window manager to map a new window, short enough that
// a check never waits noticeably for a window that will not appear.
constexpr std::chrono::milliseconds kMapWait{2000};

Bool IsAboutDrawing(Display*, XEvent* event, XPointer) {
  switch (event->type) {
    case Expose:
    case GraphicsExpose:
    case NoExpose:
    case MapNotify:
    case UnmapNotify:
    case ConfigureNotify:
    case ReparentNotify:
      return True;
    default:
      return False;
  }
}

// Hands FLTK the drawing events queued so far; true when one exposed `xid`.
bool HandleDrawingEvents(Window xid) {
  bool exposed = false;
  XEvent event;
  while (XCheckIfEvent(fl_display, &event, &IsAboutDrawing, nullptr) == True) {
    if (event.type == Expose && event.xexpose.window == xid) exposed = true;
    fl_handle(event);
  }
  return exposed;
}

}  // namespace

bool OpenXDisplay(std::string& failure) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    failure = std::string("cannot open the display '") + (name ? name : "") + "'";
    return false;
  }
  fl_open_display(display);
  return true;
}

void DrawPending() {
  XSync(fl_display, False);
  HandleDrawingEvents(None);
  Fl::flush();
  XSync(fl_display, False);
}

void DrawOnceMapped(Fl_Window& window) {
  const Window xid = fl_xid(&window);
  const auto until = std::chrono::steady_clock::now() + kMapWait;
  XSync(fl_display, False);
  while (!HandleDrawingEvents(xid)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
    // Reads what arrived into the queue without taking anything from it.
    XEventsQueued(fl_display, QueuedAfterReading);
  }
  Fl::flush();
  XSync(fl_display, False);
}

void SetTitleText(Fl_Window& window) {
  const Window xid = fl_xid(&window);
  if (xid == None || window.label() == nullptr) return;
  char* texts[] = {const_cast<char*>(window.label())};
  XTextProperty title{};
  // Compound text holds Chinese and is what every manager reads; a
  // character it cannot hold makes the conversion report it.
  if (Xutf8TextListToTextProperty(fl_display, texts, 1, XStdICCTextStyle, &title) != Success) {
    if (title.value != nullptr) XFree(title.value);
    title = {};
    if (Xutf8TextListToTextProperty(fl_display, texts, 1, XUTF8StringStyle, &title) != Success) {
      return;
    }
  }
  XSetWMName(fl_display, xid, &title);
  XSetWMIconName(fl_display, xid, &title);
  XFree(title.value);
}

}  // namespace zelvik::gui::fltk
