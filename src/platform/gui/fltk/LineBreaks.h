#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zelvik::gui::fltk {

// A label's text broken into lines no wider than `width`, as `widthOf`
// measures a piece of it: at a blank where the line has one, and between
// two characters where one of them is Chinese (or of another script written
// without blanks), but never before a closing or after an opening mark; a
// run wider than a whole line is broken between any two characters. Blanks
// where a line is broken are dropped; the text's own line ends stay.
std::string BrokenIntoLines(std::string_view text, double width,
                            const std::function<double(std::string_view)>& widthOf);

}  // namespace zelvik::gui::fltk
