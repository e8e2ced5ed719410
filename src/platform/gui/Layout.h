#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvik::gui {

// Positions and sizes of a stored layout are in twips, 1440 to the inch.
inline constexpr int32_t kTwipsPerInch = 1440;
// What a display without a real one counts as.
inline constexpr int32_t kHeadlessDpi = 96;

constexpr int32_t TwipsToPixels(int32_t twips, int32_t dpi) {
  return static_cast<int32_t>(int64_t{twips} * dpi / kTwipsPerInch);
}

struct Font {
  std::string name;
  double points = 8.25;
  int32_t weight = 400;
  int32_t charset = 0;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const Rect&) const = default;
};

// One control as the layout stores it. The class names the maker's control:
// "KivLabel", "KivCommandButton", "KivListBox" or "KivFrmCaption".
struct ControlLayout {
  std::string name;
  std::string className;
  Rect area;  // twips; a caption manager has none
  std::string caption;
  std::optional<Font> font;
};

struct FormLayout {
  std::string name;
  std::string caption;
  Rect clientArea;  // twips
  std::vector<ControlLayout> controls;
};

inline Rect ToPixels(const Rect& twips, int32_t dpi) {
  return {TwipsToPixels(twips.left, dpi), TwipsToPixels(twips.top, dpi),
          TwipsToPixels(twips.width, dpi), TwipsToPixels(twips.height, dpi)};
}

}  // namespace zelvik::gui
