#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Backend.h"
#include "platform/gui/Layout.h"
#include "runtime/RuntimeApi.h"

namespace zelvik::gui {

// The backend without a display: every window keeps what it would show, so
// that tests and the command line can read it, and a message box writes
// "title: prompt" on standard error and is answered with its default button.
std::unique_ptr<Backend> MakeHeadlessBackend();

struct HeadlessControl {
  std::string name;
  std::string caption;
  std::vector<std::string> items;
  Rect area;  // pixels
};

struct ZELVIK_RUNTIME_API HeadlessWindow {
  std::string form;
  bool visible = false;
  Rect clientArea;  // pixels
  std::vector<HeadlessControl> controls;

  // Fails with errc::ItemNotFound for a name the window lacks.
  const HeadlessControl& Control(std::string_view name) const;
};

struct HeadlessMessageBox {
  std::string prompt;
  int32_t style = 0;
  std::string title;

  bool operator==(const HeadlessMessageBox&) const = default;
};

// What this thread's headless windows and message boxes show. A form that
// is not loaded has no window.
ZELVIK_RUNTIME_API std::optional<HeadlessWindow> FindHeadlessWindow(std::string_view form);
ZELVIK_RUNTIME_API std::vector<HeadlessMessageBox> HeadlessMessageBoxes();
ZELVIK_RUNTIME_API void ForgetHeadlessMessageBoxes();

}  // namespace zelvik::gui
