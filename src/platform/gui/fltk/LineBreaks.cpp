#include "platform/gui/fltk/LineBreaks.h"

#include <vector>

namespace zelvik::gui::fltk {
namespace {

struct Character {
  size_t begin = 0;
  size_t end = 0;
  char32_t code = 0;
};

// The characters of UTF-8 text; a byte that starts none is one of its own.
std::vector<Character> CharactersOf(std::string_view text) {
  std::vector<Character> characters;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    size_t end = at + 1;
    for (; end < at + length && end < text.size(); ++end) {
      const auto next = static_cast<unsigned char>(text[end]);
      if ((next & 0xC0) != 0x80) break;
      code = (code << 6) | (next & 0x3F);
    }
    if (end != at + length) {
      end = at + 1;
      code = lead;
    }
    characters.push_back({at, end, code});
    at = end;
  }
  return characters;
}

// Scripts written without blanks between words, and the full-width forms.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsAmong(char32_t c, std::u32string_view marks) {
  return marks.find(c) != std::u32string_view::npos;
}

// Marks that stay with the text before them, and those that stay with the
// text after them.
bool Closes(char32_t c) { return IsAmong(c, U"，。！？、；：）》」』】〕〉”’…%),.!?:;]}"); }
bool Opens(char32_t c) { return IsAmong(c, U"（《「『【〔〈“‘([{"); }

bool MayBreakBetween(char32_t before, char32_t after) {
  return (IsWide(before) || IsWide(after)) && !Closes(after) && !Opens(before);
}

void BreakParagraph(std::string_view text, double width,
                    const std::function<double(std::string_view)>& widthOf, std::string& lines) {
  const std::vector<Character> characters = CharactersOf(text);
  const size_t count = characters.size();
  auto piece = [&](size_t from, size_t to) {
    return from >= to ? std::string_view()
                      : text.substr(characters[from].begin,
                                    characters[to - 1].end - characters[from].begin);
  };
  size_t start = 0;
  while (start < count) {
    // Where the line may end, and where the next one then starts.
    size_t breakAt = 0;
    size_t resumeAt = 0;
    size_t at = start;
    for (; at < count; ++at) {
      if (characters[at].code == ' ') {
        if (at > start && characters[at - 1].code != ' ') {
          breakAt = at;
          resumeAt = at;
          while (resumeAt < count && characters[resumeAt].code == ' ') ++resumeAt;
        }
        continue;
      }
      if (at > start && widthOf(piece(start, at + 1)) > width) break;
      if (at + 1 < count && characters[at + 1].code != ' ' &&
          MayBreakBetween(characters[at].code, characters[at + 1].code)) {
        breakAt = at + 1;
        resumeAt = at + 1;
      }
    }
    if (at == count) {
      lines += piece(start, count);
      return;
    }
    if (breakAt <= start) {
      breakAt = at;
      resumeAt = at;
    }
    lines += piece(start, breakAt);
    lines += '\n';
    start = resumeAt;
  }
}

}  // namespace

std::string BrokenIntoLines(std::string_view text, double width,
                            const std::function<double(std::string_view)>& widthOf) {
  std::string lines;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    BreakParagraph(text.substr(start, end == std::string_view::npos ? end : end - start), width,
                   widthOf, lines);
    if (end == std::string_view::npos) return lines;
    lines += '\n';
    start = end + 1;
  }
}

}  // namespace zelvik::gui::fltk
