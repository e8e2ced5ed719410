#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/Layout.h"

namespace zelvik::test {

struct Color {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// An RGB picture, read from and written as binary PPM, which ImageMagick
// both makes and compares.
class Image {
 public:
  static Image ReadPpm(const std::filesystem::path& file);
  // `count` empty boxes side by side, black on white, filling the size:
  // what a font without the text's letters draws.
  static Image Boxes(int count, int width, int height);
  void WritePpm(const std::filesystem::path& file) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  Color At(int x, int y) const;
  // The part inside `area`, cut to the picture.
  Image Crop(const gui::Rect& area) const;
  // White added at the right and bottom up to the size.
  Image Padded(int width, int height) const;
  Color Average() const;

  // Text ink: pixels darker than the middle grey. Black ink on white, as a
  // text and its reference are compared whatever their backgrounds.
  Image Ink() const;
  // The smallest rectangle around the ink; empty when there is none.
  gui::Rect InkBounds() const;
  // The rows of text, top to bottom: bands of ink rows between blank rows.
  std::vector<gui::Rect> InkLines() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgb_;
};

// How much two pictures' ink differs where they are laid on each other at
// their top left corners, give or take a pixel: the pixels inked in one
// only, as a part of the pixels inked in either (0 the same, 1 disjoint).
double InkMismatch(const Image& first, const Image& second);

// The ink mismatch between `drawn` and `text` as ImageMagick draws it with
// the font file at `pixels`, both cut to their ink.
double TextMismatch(const Image& drawn, const std::string& text,
                    const std::filesystem::path& fontFile, int pixels);
// Measured under Xvfb: a caption and its reference differ by 0.2 and less,
// texts that differ in one digit by 0.17 or so (which only the nearest of
// the candidates tells apart), other texts by 0.3 and more, and Chinese
// drawn as empty boxes by 0.7.
inline constexpr double kSameText = 0.3;

}  // namespace zelvik::test
