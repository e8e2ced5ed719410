#pragma once

#include <FL/Enumerations.H>

#include <map>
#include <optional>
#include <string>

#include "platform/gui/Layout.h"

namespace zelvik::gui::fltk {

// FLTK fonts for the stored ones. Every caption may hold Chinese, and FLTK
// draws a text in one font without falling back, so each stored name maps
// to an installed font, found through fontconfig, that covers Chinese.
class Fonts {
 public:
  explicit Fonts(int32_t dpi) : dpi_(dpi) {}

  Fl_Font Face(const std::optional<Font>& stored);
  int Size(const std::optional<Font>& stored) const;
  // The face and size of texts that the layouts do not give one for.
  Fl_Font DefaultFace() { return Face(std::nullopt); }
  int DefaultSize() const { return Size(std::nullopt); }

  // The family that fontconfig picks for a stored font name.
  static std::string FamilyFor(const std::string& storedName);

 private:
  struct Registered {
    std::string family;
    Fl_Font face = FL_HELVETICA;
  };
  int32_t dpi_;
  std::map<std::string, Registered> faces_;
  Fl_Font next_ = FL_FREE_FONT;
};

}  // namespace zelvik::gui::fltk
