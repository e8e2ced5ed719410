#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/Layout.h"
#include "runtime/RuntimeApi.h"

namespace zelvik::gui {

// A message box's style in the Windows convention: the low digit picks the
// buttons, the next one the icon, the third the default button.
enum class MessageBoxIcon { NoIcon, Error, Question, Warning, Information };

struct MessageBoxButton {
  std::string caption;
  int32_t result;  // IDOK 1, IDCANCEL 2, IDABORT 3, ... as the caller expects

  bool operator==(const MessageBoxButton&) const = default;
};

struct MessageBoxStyle {
  std::vector<MessageBoxButton> buttons;
  MessageBoxIcon icon = MessageBoxIcon::NoIcon;
  size_t defaultButton = 0;
  // What closing the box without a button gives; 0 when it cannot be closed so.
  int32_t closeResult = 0;
};

// Unknown button sets show OK alone, as they do on Windows.
ZELVIK_RUNTIME_API MessageBoxStyle ParseMessageBoxStyle(int32_t style);

// Where a box of the display backend puts its parts, in pixels at `dpi`.
// Shared with the tests, which press the buttons as a user would.
ZELVIK_RUNTIME_API Rect MessageBoxIconArea(int32_t dpi);
// The width of the row of buttons, and its height with the margin below it.
ZELVIK_RUNTIME_API Rect MessageBoxButtonRow(size_t count, int32_t dpi);
ZELVIK_RUNTIME_API Rect MessageBoxButtonArea(size_t index, size_t count, int32_t boxWidth,
                                             int32_t boxHeight, int32_t dpi);

}  // namespace zelvik::gui
