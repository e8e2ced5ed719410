#pragma once

#include <string>

namespace zelvik::tool {

// The markup that escaped text goes into.
enum class Markup {
  Html,  // also ' escaped; tab and line feed as they are
  Xml,   // tab, line feed and CR as character references
};

// Text for an element or an attribute: & < > " as references, and U+FFFD
// for what the markup cannot hold (bytes that are no UTF-8, control
// characters; in HTML also CR and DEL).
std::string Escaped(const std::string& text, Markup markup);

}  // namespace zelvik::tool
