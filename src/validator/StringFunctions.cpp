#include "validator/StringFunctions.h"

#include <locale.h>
#include <wctype.h>

#include "platform/text/Utf8.h"
#include "zelvik/Error.h"

namespace zelvik::validator {

namespace {

// Case mapping of all of Unicode, independent of the process's locale.
locale_t UnicodeLocale() {
  static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return locale;
}

// Decodes one UTF-8 sequence at text[i]; invalid bytes come back as
// themselves with length 1 so that they pass through unchanged.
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
      text::AppendUtf8(out, map(code));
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

std::string LowerCase(std::string_view text) { return MapCase(text, Lower); }

std::string UpperCase(std::string_view text) { return MapCase(text, Upper); }

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> Split(std::string_view text, char delimiter) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  size_t start = 0;
  for (size_t at = text.find(delimiter); at != std::string_view::npos;
       at = text.find(delimiter, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

const std::string& Piece(const std::vector<std::string>& pieces, size_t index) {
  if (index >= pieces.size()) {
    throw Error(errc::SubscriptOutOfRange, "Subscript out of range", "Zelvik.ValidateDataSource");
  }
  return pieces[index];
}

}  // namespace zelvik::validator
