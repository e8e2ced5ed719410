#pragma once

#include <string>
#include <string_view>

// Names and texts reach SQL only in these forms, so that none can change
// what a statement does: the closing mark inside is doubled.
namespace zelvik::text {

inline std::string Enclosed(std::string_view text, char open, char close) {
  std::string out(1, open);
  out.reserve(text.size() + 2);
  for (char c : text) {
    out += c;
    if (c == close) out += close;
  }
  return out + close;
}

// [name]
inline std::string BracketedName(std::string_view name) { return Enclosed(name, '[', ']'); }
// "name"
inline std::string QuotedName(std::string_view name) { return Enclosed(name, '"', '"'); }
// 'text'
inline std::string TextLiteral(std::string_view text) { return Enclosed(text, '\'', '\''); }

}  // namespace zelvik::text
