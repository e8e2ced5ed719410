#include "platform/ado/providers/desktop/workbook/xlsx/XmlScanner.h"

#include <algorithm>

#include "platform/ado/providers/desktop/workbook/xlsx/XmlScannerImpl.h"

namespace zelvik::ado::excel::xlsx {
namespace scan {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void AppendUtf8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// version="1.0", then optionally encoding="UTF-8" and standalone="yes" or "no".
bool IsXmlDeclaration(std::string_view text) {
  const auto pseudoAttribute = [&](std::string_view name, std::string_view& value) {
    size_t i = 0;
    while (i < text.size() && Is(text[i], kSpace)) ++i;
    if (i == 0 || !text.substr(i).starts_with(name)) return false;
    i += name.size();
    while (i < text.size() && Is(text[i], kSpace)) ++i;
    if (i == text.size() || text[i] != '=') return false;
    ++i;
    while (i < text.size() && Is(text[i], kSpace)) ++i;
    if (i == text.size() || (text[i] != '"' && text[i] != '\'')) return false;
    const size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return false;
    value = text.substr(i + 1, close - i - 1);
    text.remove_prefix(close + 1);
    return true;
  };
  std::string_view value;
  if (!pseudoAttribute("version", value) || value != "1.0") return false;
  std::string_view saved = text;
  if (pseudoAttribute("encoding", value)) {
    if (!EqualsIgnoringAsciiCase(value, "UTF-8")) return false;
  } else {
    text = saved;
  }
  saved = text;
  if (pseudoAttribute("standalone", value)) {
    if (value != "yes" && value != "no") return false;
  } else {
    text = saved;
  }
  for (char c : text) {
    if (!Is(c, kSpace)) return false;
  }
  return true;
}

}  // namespace scan

bool ScanXml(const NextPiece& next, XmlHandler& handler) {
  scan::Scanner<XmlHandler> scanner(handler);
  return scanner.Run(next);
}

bool ScanXml(std::string_view document, XmlHandler& handler, size_t pieceSize) {
  std::string piece;  // the bytes handed out last, and the zeros after them
  size_t given = 0;
  return ScanXml(
      [&](size_t carry) {
        const std::string_view previous(piece.data(),
                                        piece.empty() ? 0 : piece.size() - kPiecePadding);
        std::string next(previous.substr(previous.size() - std::min(carry, previous.size())));
        const size_t size = std::min(pieceSize, document.size() - given);
        next.append(document.substr(given, size));
        given += size;
        next.append(kPiecePadding, '\0');
        piece = std::move(next);
        return PartPiece{std::span(piece.data(), piece.size() - kPiecePadding),
                         given == document.size()};
      },
      handler);
}

}  // namespace zelvik::ado::excel::xlsx
