#include "tools/zelvik/Markup.h"

#include <cstdint>

namespace zelvik::tool {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are none (overlong, a surrogate, beyond U+10FFFF, cut short).
size_t Utf8SequenceAt(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  uint32_t lowest = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    lowest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// What a character of one byte becomes, or null where it stays as it is.
const char* ReferenceFor(unsigned char c, Markup markup) {
  const bool html = markup == Markup::Html;
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return html ? "&#39;" : nullptr;
    // Written as they are, an XML parser would read each as a blank or a
    // new line.
    case '\t':
      return html ? nullptr : "&#9;";
    case '\n':
      return html ? nullptr : "&#10;";
    case '\r':
      return html ? kReplacement : "&#13;";
    case 0x7F:
      return html ? kReplacement : nullptr;
    default:
      return c < 0x20 ? kReplacement : nullptr;
  }
}

}  // namespace

std::string Escaped(const std::string& text, Markup markup) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceAt(text, i);
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    const char* reference =
        length == 1 ? ReferenceFor(static_cast<unsigned char>(text[i]), markup) : nullptr;
    if (reference != nullptr) {
      out += reference;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

}  // namespace zelvik::tool
