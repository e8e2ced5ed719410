#include "platform/text/Unicode.h"

#include <locale.h>
#include <wctype.h>

#include "platform/text/LetterCase.h"
#include "platform/text/Utf8.h"

namespace zelvik::text {
namespace {

// Case mapping of all of Unicode, independent of the process's locale.
locale_t UnicodeLocale() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return locale;
}

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[i]; a byte that starts no valid
// sequence comes back as kInvalid with length 1 and passes through unchanged.
char32_t Decode(std::string_view text, size_t i, size_t& length) {
  length = 1;
  auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80) return byte;
  size_t extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= text.size()) return kInvalid;
  char32_t code = byte & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return kInvalid;
    code = (code << 6) | (next & 0x3F);
  }
  length = extra + 1;
  return code;
}

template <class Map>
std::string MapCase(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    char32_t code = Decode(text, i, length);
    if (code == kInvalid) {
      out += text[i];
    } else {
      AppendUtf8(out, map(code));
    }
    i += length;
  }
  return out;
}

char32_t Lower(char32_t code) {
  if (code < 0x80) return (code >= 'A' && code <= 'Z') ? code + 32 : code;
  locale_t locale = UnicodeLocale();
  return locale == nullptr ? code : towlower_l(static_cast<wint_t>(code), locale);
}

char32_t Upper(char32_t code) {
  if (code < 0x80) return (code >= 'a' && code <= 'z') ? code - 32 : code;
  locale_t locale = UnicodeLocale();
  return locale == nullptr ? code : towupper_l(static_cast<wint_t>(code), locale);
}

}  // namespace

std::string UnicodeLower(std::string_view text) { return MapCase(text, Lower); }

std::string UnicodeUpper(std::string_view text) { return MapCase(text, Upper); }

bool IsLettersDigitsAndUnderscores(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    const char32_t code = Decode(text, i, length);
    i += length;
    if (code < 0x80) {
      if (!((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
            (code >= '0' && code <= '9') || code == '_')) {
        return false;
      }
      continue;
    }
    const locale_t locale = UnicodeLocale();
    if (code == kInvalid || locale == nullptr ||
        iswalnum_l(static_cast<wint_t>(code), locale) == 0) {
      return false;
    }
  }
  return true;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    char32_t code = Decode(text, i, length);
    i += length;
    if (code == kInvalid || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) code = 0xFFFD;
    if (code < 0x10000) {
      out += static_cast<char16_t>(code);
    } else {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 | (code >> 10));
      out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

bool UnicodeEqualsIgnoringCase(std::string_view a, std::string_view b) {
  const auto ascii = [](std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  // Only both ASCII may skip the fold: the Kelvin sign, say, folds to "k".
  if (ascii(a) && ascii(b)) return EqualsIgnoringCase(a, b);
  return UnicodeLower(a) == UnicodeLower(b);
}

}  // namespace zelvik::text
