// The export of the display backend's module (see DisplayModule.h).
#include <exception>
#include <string>

#include "platform/com/Export.h"
#include "platform/gui/DisplayModule.h"
#include "platform/gui/fltk/FltkBackend.h"
#include "platform/gui/fltk/XConnection.h"

ZELVIK_EXPORT zelvik::gui::Backend* ZelvikOpenDisplayBackend(std::string* failure) {
  try {
    if (!zelvik::gui::fltk::OpenXDisplay(*failure)) return nullptr;
    // Lives as long as the process, as FLTK's own state does.
    return new zelvik::gui::fltk::FltkBackend();
  } catch (const std::exception& error) {
    *failure = error.what();
    return nullptr;
  }
}
