#pragma once

#include <string>
#include <string_view>

namespace zelvik::xml {

// XML 1.0 holds UTF-8 text of its characters only: no control character
// but tab, line feed and carriage return, no U+FFFE or U+FFFF, and no byte
// that is no UTF-8. A document given anything else cannot be read back.

// The first such byte or character of `text`, shown as "\xff" or "\u0001";
// empty when there is none.
std::string FirstNonXmlCharacter(std::string_view text);
// `text` with every such byte or character shown so.
std::string WithNonXmlCharactersShown(std::string_view text);

}  // namespace zelvik::xml
