#include "platform/gui/MessageBoxStyle.h"

namespace zelvik::gui {
namespace {

constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kAbort = 3;
constexpr int32_t kRetry = 4;
constexpr int32_t kIgnore = 5;
constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;
constexpr int32_t kTryAgain = 10;
constexpr int32_t kContinue = 11;

// The library's texts are Chinese, and so are the forms' own buttons.
const MessageBoxButton kOkButton{"确定", kOk};
const MessageBoxButton kCancelButton{"取消", kCancel};
const MessageBoxButton kAbortButton{"中止", kAbort};
const MessageBoxButton kRetryButton{"重试", kRetry};
const MessageBoxButton kIgnoreButton{"忽略", kIgnore};
const MessageBoxButton kYesButton{"是", kYes};
const MessageBoxButton kNoButton{"否", kNo};
const MessageBoxButton kTryAgainButton{"重试", kTryAgain};
const MessageBoxButton kContinueButton{"继续", kContinue};

std::vector<MessageBoxButton> ButtonsOf(int32_t set) {
  switch (set) {
    case 1:
      return {kOkButton, kCancelButton};
    case 2:
      return {kAbortButton, kRetryButton, kIgnoreButton};
    case 3:
      return {kYesButton, kNoButton, kCancelButton};
    case 4:
      return {kYesButton, kNoButton};
    case 5:
      return {kRetryButton, kCancelButton};
    case 6:
      return {kCancelButton, kTryAgainButton, kContinueButton};
    default:
      return {kOkButton};
  }
}

MessageBoxIcon IconOf(int32_t icon) {
  switch (icon) {
    case 1:
      return MessageBoxIcon::Error;
    case 2:
      return MessageBoxIcon::Question;
    case 3:
      return MessageBoxIcon::Warning;
    case 4:
      return MessageBoxIcon::Information;
    default:
      return MessageBoxIcon::NoIcon;
  }
}

// Pixels at 96 dpi.
constexpr int32_t kIconMargin = 16;
constexpr int32_t kIconSize = 32;
constexpr int32_t kButtonWidth = 80;
constexpr int32_t kButtonHeight = 26;
constexpr int32_t kButtonGap = 8;
constexpr int32_t kBelowButtons = 14;

constexpr int32_t Scaled(int32_t pixelsAt96, int32_t dpi) { return pixelsAt96 * dpi / 96; }

}  // namespace

MessageBoxStyle ParseMessageBoxStyle(int32_t style) {
  MessageBoxStyle parsed;
  parsed.buttons = ButtonsOf(style & 0xF);
  parsed.icon = IconOf((style >> 4) & 0xF);
  size_t wanted = static_cast<size_t>((style >> 8) & 0xF);
  parsed.defaultButton = wanted < parsed.buttons.size() ? wanted : 0;
  for (const MessageBoxButton& button : parsed.buttons) {
    if (button.result == kCancel) parsed.closeResult = kCancel;
  }
  if (parsed.buttons.size() == 1) parsed.closeResult = parsed.buttons.front().result;
  return parsed;
}

Rect MessageBoxIconArea(int32_t dpi) {
  return {Scaled(kIconMargin, dpi), Scaled(kIconMargin, dpi), Scaled(kIconSize, dpi),
          Scaled(kIconSize, dpi)};
}

Rect MessageBoxButtonRow(size_t count, int32_t dpi) {
  const auto n = static_cast<int32_t>(count);
  return {0, 0, n * Scaled(kButtonWidth, dpi) + (n - 1) * Scaled(kButtonGap, dpi),
          Scaled(kButtonHeight, dpi) + Scaled(kBelowButtons, dpi)};
}

Rect MessageBoxButtonArea(size_t index, size_t count, int32_t boxWidth, int32_t boxHeight,
                          int32_t dpi) {
  const Rect row = MessageBoxButtonRow(count, dpi);
  const int32_t width = Scaled(kButtonWidth, dpi);
  const int32_t step = width + Scaled(kButtonGap, dpi);
  return {(boxWidth - row.width) / 2 + static_cast<int32_t>(index) * step, boxHeight - row.height,
          width, Scaled(kButtonHeight, dpi)};
}

}  // namespace zelvik::gui
