#include "support/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/RegisteredEnvironment.h"
#include "support/Screen.h"
#include "support/TempDir.h"

namespace zelvik::test {
namespace {

int Luminance(const Color& color) { return color.red + color.green + color.blue; }

bool IsInk(const Color& color) { return Luminance(color) < 3 * 128; }

}  // namespace

Image Image::ReadPpm(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maximum = 0;
  Image image;
  in >> magic >> image.width_ >> image.height_ >> maximum;
  in.get();
  if (!in || magic != "P6" || maximum != 255) {
    ADD_FAILURE() << file << " is no 8-bit binary PPM";
    return {};
  }
  image.rgb_.resize(static_cast<size_t>(image.width_) * image.height_ * 3);
  in.read(reinterpret_cast<char*>(image.rgb_.data()),
          static_cast<std::streamsize>(image.rgb_.size()));
  if (!in) {
    ADD_FAILURE() << file << " ends early";
    return {};
  }
  return image;
}

Image Image::Boxes(int count, int width, int height) {
  Image boxes;
  boxes.width_ = width;
  boxes.height_ = height;
  boxes.rgb_.assign(static_cast<size_t>(width) * height * 3, 255);
  const int step = width / std::max(count, 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < step * count; ++x) {
      const int inBox = x % step;
      // One pixel apart, as a font leaves between letters.
      if (inBox == step - 1) continue;
      if (y == 0 || y == height - 1 || inBox == 0 || inBox == step - 2) {
        std::fill_n(boxes.rgb_.begin() + (static_cast<ptrdiff_t>(y) * width + x) * 3, 3, 0);
      }
    }
  }
  return boxes;
}

void Image::WritePpm(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width_ << " " << height_ << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb_.data()), static_cast<std::streamsize>(rgb_.size()));
}

Color Image::At(int x, int y) const {
  const size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
  return {rgb_.at(at), rgb_.at(at + 1), rgb_.at(at + 2)};
}

Image Image::Crop(const gui::Rect& area) const {
  const int left = std::clamp(area.left, 0, width_);
  const int top = std::clamp(area.top, 0, height_);
  const int right = std::clamp(area.left + area.width, left, width_);
  const int bottom = std::clamp(area.top + area.height, top, height_);
  Image part;
  part.width_ = right - left;
  part.height_ = bottom - top;
  for (int y = top; y < bottom; ++y) {
    const auto row = rgb_.begin() + (static_cast<ptrdiff_t>(y) * width_ + left) * 3;
    part.rgb_.insert(part.rgb_.end(), row, row + static_cast<ptrdiff_t>(part.width_) * 3);
  }
  return part;
}

Image Image::Padded(int width, int height) const {
  Image padded;
  padded.width_ = std::max(width, width_);
  padded.height_ = std::max(height, height_);
  padded.rgb_.assign(static_cast<size_t>(padded.width_) * padded.height_ * 3, 255);
  for (int y = 0; y < height_; ++y) {
    std::copy_n(rgb_.begin() + static_cast<ptrdiff_t>(y) * width_ * 3, width_ * 3,
                padded.rgb_.begin() + static_cast<ptrdiff_t>(y) * padded.width_ * 3);
  }
  return padded;
}

Color Image::Average() const {
  int64_t sums[3] = {0, 0, 0};
  for (size_t i = 0; i < rgb_.size(); ++i) sums[i % 3] += rgb_[i];
  const int64_t pixels = std::max<int64_t>(1, static_cast<int64_t>(rgb_.size() / 3));
  return {static_cast<int>(sums[0] / pixels), static_cast<int>(sums[1] / pixels),
          static_cast<int>(sums[2] / pixels)};
}

Image Image::Ink() const {
  // Halfway between the ink and the background, whatever grey that is, so
  // that the edges a renderer blends in count alike on any background.
  int lightest = 0;
  int darkest = 3 * 255;
  for (size_t i = 0; i < rgb_.size(); i += 3) {
    const int luminance = Luminance({rgb_[i], rgb_[i + 1], rgb_[i + 2]});
    lightest = std::max(lightest, luminance);
    darkest = std::min(darkest, luminance);
  }
  const int threshold = (lightest + darkest) / 2;
  Image ink = *this;
  for (size_t i = 0; i < rgb_.size(); i += 3) {
    const uint8_t value = Luminance({rgb_[i], rgb_[i + 1], rgb_[i + 2]}) < threshold ? 0 : 255;
    std::fill_n(ink.rgb_.begin() + static_cast<ptrdiff_t>(i), 3, value);
  }
  return ink;
}

gui::Rect Image::InkBounds() const {
  int left = width_;
  int top = height_;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (!IsInk(At(x, y))) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

std::vector<gui::Rect> Image::InkLines() const {
  std::vector<gui::Rect> lines;
  int start = -1;
  for (int y = 0; y <= height_; ++y) {
    bool inked = false;
    for (int x = 0; y < height_ && x < width_ && !inked; ++x) inked = IsInk(At(x, y));
    if (inked && start < 0) start = y;
    if (!inked && start >= 0) {
      lines.push_back({0, start, width_, y - start});
      start = -1;
    }
  }
  return lines;
}

double InkMismatch(const Image& first, const Image& second) {
  const auto inked = [](const Image& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.Width() && y < image.Height() && IsInk(image.At(x, y));
  };
  int64_t firstInk = 0;
  int64_t secondInk = 0;
  for (int y = 0; y < first.Height(); ++y) {
    for (int x = 0; x < first.Width(); ++x) firstInk += inked(first, x, y);
  }
  for (int y = 0; y < second.Height(); ++y) {
    for (int x = 0; x < second.Width(); ++x) secondInk += inked(second, x, y);
  }
  if (firstInk + secondInk == 0) return 0;
  const int width = std::max(first.Width(), second.Width()) + 1;
  const int height = std::max(first.Height(), second.Height()) + 1;
  int64_t fewest = firstInk + secondInk;
  // Two renderers may set a text a pixel apart.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int64_t differing = 0;
      for (int y = -1; y < height; ++y) {
        for (int x = -1; x < width; ++x) {
          differing += inked(first, x, y) != inked(second, x + dx, y + dy);
        }
      }
      fewest = std::min(fewest, differing);
    }
  }
  return static_cast<double>(fewest) / static_cast<double>(firstInk + secondInk);
}

double TextMismatch(const Image& drawn, const std::string& text,
                    const std::filesystem::path& fontFile, int pixels) {
  TempDir scratch;
  const Image ink = drawn.Crop(drawn.InkBounds()).Ink();
  const std::string rendered = (scratch / "rendered.ppm").string();
  // A leading "@" names a file to ImageMagick and "%" starts an escape.
  std::string label = text.starts_with('@') ? " " : "";
  for (char c : text) label += c == '%' ? std::string("%%") : std::string(1, c);
  // label: draws at -pointsize pixels at ImageMagick's 72 dpi; -trim cuts to the ink.
  const Command made =
      RunCommand("convert -background white -fill black -font " + ShellQuoted(fontFile.string()) +
                 " -pointsize " + std::to_string(pixels) + " " + ShellQuoted("label:" + label) +
                 " -trim +repage -depth 8 " + ShellQuoted("ppm:" + rendered));
  EXPECT_EQ(made.status, 0) << "ImageMagick could not draw " << text;
  return InkMismatch(ink, Image::ReadPpm(rendered).Ink());
}

}  // namespace zelvik::test
