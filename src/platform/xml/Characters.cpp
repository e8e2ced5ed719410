#include "platform/xml/Characters.h"

#include <cstdint>
#include <cstdio>

namespace zelvik::xml {

namespace {

bool IsXmlCharacter(char32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

struct Decoded {
  size_t length = 1;  // of the sequence, or 1 for a byte that is no UTF-8
  char32_t code = 0;
  bool utf8 = false;
};

Decoded DecodeAt(std::string_view text, size_t at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  Decoded decoded;
  if (lead < 0x80) return {1, lead, true};
  size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  }
  if (length == 0 || at + length > text.size()) return decoded;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return decoded;
    code = (code << 6) | (next & 0x3F);
  }
  // An overlong form stands for no character.
  if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF) {
    return decoded;
  }
  return {length, code, true};
}

std::string Shown(std::string_view text, size_t at, const Decoded& decoded) {
  char shown[16];
  if (decoded.utf8) {
    std::snprintf(shown, sizeof shown, "\\u%04x", static_cast<unsigned>(decoded.code));
  } else {
    std::snprintf(shown, sizeof shown, "\\x%02x",
                  static_cast<unsigned>(static_cast<uint8_t>(text[at])));
  }
  return shown;
}

}  // namespace

std::string FirstNonXmlCharacter(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Decoded decoded = DecodeAt(text, at);
    if (!decoded.utf8 || !IsXmlCharacter(decoded.code)) return Shown(text, at, decoded);
    at += decoded.length;
  }
  return {};
}

std::string WithNonXmlCharactersShown(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Decoded decoded = DecodeAt(text, at);
    if (!decoded.utf8 || !IsXmlCharacter(decoded.code)) {
      shown += Shown(text, at, decoded);
    } else {
      shown += text.substr(at, decoded.length);
    }
    at += decoded.length;
  }
  return shown;
}

}  // namespace zelvik::xml
