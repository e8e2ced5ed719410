#include "platform/ado/providers/jet_excel/xlsx/XmlScanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zelvik::ado::excel::xlsx {
namespace {

enum : uint8_t {
  kNameStart = 1,
  kNameChar = 2,
  kSpace = 4,
  // Where a run of text stops: markup, and what needs a closer look.
  kTextStop = 8,
  // Where an attribute value stops: its quote, and what needs a closer look.
  kValueStop = 16,
};

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    uint8_t flags = 0;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') flags |= kNameStart;
    if ((flags & kNameStart) != 0 || (c >= '0' && c <= '9') || c == '.' || c == '-') {
      flags |= kNameChar;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') flags |= kSpace;
    const bool control = c < 0x20 && c != '\t' && c != '\n';
    if (c == '<' || c == '&' || c == ']' || c == '\r' || c >= 0x80 || control) flags |= kTextStop;
    if (c == '<' || c == '&' || c == '"' || c == '\'' || c >= 0x80 || c < 0x20) {
      flags |= kValueStop;
    }
    classes[c] = flags;
  }
  return classes;
}

constexpr std::array<uint8_t, 256> kClass = MakeClasses();

bool Is(char c, uint8_t flags) { return (kClass[static_cast<uint8_t>(c)] & flags) != 0; }

// The longest name read; longer ones are left to libxml2, which has limits of its own.
constexpr size_t kLongestName = 1000;
// Deeper documents are left to libxml2, which refuses those beyond 256 levels.
constexpr size_t kDeepest = 200;

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// The length of the UTF-8 sequence at `at` when it encodes a character XML
// allows, 0 when it does not, -1 when it is cut off by `end`.
int Utf8Length(const char* at, const char* end) {
  const auto* p = reinterpret_cast<const unsigned char*>(at);
  const size_t available = static_cast<size_t>(end - at);
  int length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (p[0] < 0xC2) return 0;
  if (p[0] < 0xE0) {
    length = 2;
  } else if (p[0] < 0xF0) {
    length = 3;
    if (p[0] == 0xE0) low = 0xA0;
    if (p[0] == 0xED) high = 0x9F;  // no surrogates
  } else if (p[0] < 0xF5) {
    length = 4;
    if (p[0] == 0xF0) low = 0x90;
    if (p[0] == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<size_t>(i) >= available) return -1;
    if (p[i] < (i == 1 ? low : 0x80) || p[i] > (i == 1 ? high : 0xBF)) return 0;
  }
  // U+FFFE and U+FFFF are no characters.
  if (length == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] >= 0xBE) return 0;
  return length;
}

bool IsXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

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

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A name as written, with the place of its one colon, if any.
struct QName {
  std::string_view text;
  size_t colon = std::string_view::npos;

  std::string_view Prefix() const {
    return colon == std::string_view::npos ? std::string_view() : text.substr(0, colon);
  }
  std::string_view Local() const {
    return colon == std::string_view::npos ? text : text.substr(colon + 1);
  }
};

class Scanner {
 public:
  explicit Scanner(XmlHandler& handler) : handler_(handler) {}

  bool Run(const NextPiece& next) {
    size_t carry = 0;
    for (;;) {
      const PartPiece piece = next(carry);
      const char* at = piece.bytes.data();
      const char* const end = at + piece.bytes.size();
      last_ = piece.last;
      const Step step = started_ ? Content(at, end) : Start(at, end);
      if (step == Step::Foreign) return false;
      if (last_) return at == end && rootSeen_ && depth_ == 0;
      carry = static_cast<size_t>(end - at);
      if (carry > PartReader::kCarryRoom) return false;
    }
  }

 private:
  // Done: a token read, `at` moved past it. More: it goes on beyond the
  // piece, `at` left at its start. Foreign: not read here.
  enum class Step { Done, More, Foreign };

  // Within the piece's end, or beyond it: more bytes, or none when it is the last.
  Step Cut() const { return last_ ? Step::Foreign : Step::More; }

  // A byte-order mark and the XML declaration, which only the very start may hold.
  Step Start(const char*& at, const char* end) {
    std::string_view rest(at, static_cast<size_t>(end - at));
    size_t skip = 0;
    if (rest.starts_with("\xEF\xBB\xBF")) skip = 3;
    if (rest.size() < skip + 6) {
      if (!last_) return Step::More;
    } else if (rest.substr(skip).starts_with("<?xml") && Is(rest[skip + 5], kSpace)) {
      const size_t close = rest.find("?>", skip);
      if (close == std::string_view::npos) return Cut();
      if (!Declaration(rest.substr(skip + 5, close - skip - 5))) return Step::Foreign;
      skip = close + 2;
    }
    at += skip;
    started_ = true;
    return Content(at, end);
  }

  // version="1.0", then optionally encoding="UTF-8" and standalone="yes" or "no".
  static bool Declaration(std::string_view text) {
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

  Step Content(const char*& at, const char* end) {
    while (at < end) {
      const Step step = *at == '<' ? Markup(at, end) : Text(at, end);
      if (step != Step::Done) return step;
    }
    return Step::Done;
  }

  Step Markup(const char*& at, const char* end) {
    if (end - at < 2) return Cut();
    switch (at[1]) {
      case '/':
        return EndTag(at, end);
      case '!':
        if (end - at < 4) return Cut();
        return at[2] == '-' && at[3] == '-' ? Comment(at, end) : Step::Foreign;
      case '?':
        return Step::Foreign;
      default:
        return StartTag(at, end);
    }
  }

  Step Name(const char*& p, const char* end, QName& name) const {
    const char* const begin = p;
    if (p == end) return Cut();
    if (!Is(*p, kNameStart)) return Step::Foreign;
    for (++p;; ++p) {
      if (p == end) return Cut();
      if (Is(*p, kNameChar)) continue;
      if (*p != ':') break;
      if (name.colon != std::string_view::npos) return Step::Foreign;
      name.colon = static_cast<size_t>(p - begin);
      if (p + 1 == end) return Cut();
      if (!Is(p[1], kNameStart)) return Step::Foreign;
    }
    if (static_cast<size_t>(p - begin) > kLongestName) return Step::Foreign;
    name.text = std::string_view(begin, static_cast<size_t>(p - begin));
    return Step::Done;
  }

  static bool SkipSpaces(const char*& p, const char* end) {
    while (p < end && Is(*p, kSpace)) ++p;
    return p < end;
  }

  // One attribute's value after its opening quote, up to and past the
  // closing one; normalised and decoded into values_ unless it reads as it stands.
  Step Value(const char*& p, const char* end, char quote, std::string_view& plain,
             size_t& decodedStart) {
    const char* const begin = p;
    while (p < end && (!Is(*p, kValueStop) || (*p != quote && (*p == '"' || *p == '\'')))) ++p;
    if (p == end) return Cut();
    if (*p == quote) {
      plain = std::string_view(begin, static_cast<size_t>(p - begin));
      decodedStart = std::string::npos;
      ++p;
      return Step::Done;
    }
    decodedStart = values_.size();
    values_.append(begin, p);
    while (p < end) {
      const char c = *p;
      if (c == quote) {
        ++p;
        return Step::Done;
      }
      if (!Is(c, kValueStop) || c == '"' || c == '\'') {
        values_ += c;
        ++p;
      } else if (c == '&') {
        const size_t before = values_.size();
        const Step step = Reference(p, end, values_);
        if (step != Step::Done) return step;
        // libxml2 hands an ampersand in a value over still escaped, as its
        // own tree builder wants it.
        if (values_.size() == before + 1 && values_.back() == '&') {
          values_.replace(before, 1, "&#38;");
        }
      } else if (c == '\r') {
        // A line end is one space, however it is written.
        if (p + 1 == end) return Cut();
        values_ += ' ';
        p += p[1] == '\n' ? 2 : 1;
      } else if (c == '\t' || c == '\n') {
        values_ += ' ';
        ++p;
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        const int length = Utf8Length(p, end);
        if (length < 0) return Cut();
        if (length == 0) return Step::Foreign;
        values_.append(p, static_cast<size_t>(length));
        p += length;
      } else {
        return Step::Foreign;  // '<' or a control character
      }
    }
    return Cut();
  }

  // "&...;" at p: a predefined entity or a character reference, appended to `out`.
  Step Reference(const char*& p, const char* end, std::string& out) const {
    constexpr ptrdiff_t kLongest = 12;  // "&#x10FFFF;" and a little more
    const char* const limit = end - p > kLongest ? p + kLongest : end;
    const char* semicolon = static_cast<const char*>(std::memchr(p, ';', limit - p));
    if (semicolon == nullptr) return limit == end ? Cut() : Step::Foreign;
    const std::string_view name(p + 1, static_cast<size_t>(semicolon - p - 1));
    if (name.starts_with('#')) {
      const bool hex = name.size() > 1 && name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      if (digits.empty() || digits.size() > 8) return Step::Foreign;
      uint32_t code = 0;
      for (char c : digits) {
        uint32_t digit;
        if (c >= '0' && c <= '9') {
          digit = static_cast<uint32_t>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
          digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
          digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
          return Step::Foreign;
        }
        code = code * (hex ? 16 : 10) + digit;
      }
      if (!IsXmlChar(code)) return Step::Foreign;
      AppendUtf8(code, out);
    } else if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "amp") {
      out += '&';
    } else if (name == "apos") {
      out += '\'';
    } else if (name == "quot") {
      out += '"';
    } else {
      return Step::Foreign;  // an entity only a document type could declare
    }
    p = semicolon + 1;
    return Step::Done;
  }

  struct RawAttribute {
    QName name;
    std::string_view plain;
    size_t decodedStart, decodedSize;
  };

  Step StartTag(const char*& at, const char* end) {
    const char* p = at + 1;
    QName name;
    if (const Step step = Name(p, end, name); step != Step::Done) return step;
    raw_.clear();
    values_.clear();
    bool empty = false;
    for (;;) {
      if (p == end) return Cut();
      if (*p == '>') {
        ++p;
        break;
      }
      if (*p == '/') {
        if (p + 1 == end) return Cut();
        if (p[1] != '>') return Step::Foreign;
        p += 2;
        empty = true;
        break;
      }
      if (!Is(*p, kSpace)) return Step::Foreign;
      if (!SkipSpaces(p, end)) return Cut();
      if (*p == '>' || *p == '/') continue;
      RawAttribute attribute{};
      if (const Step step = Name(p, end, attribute.name); step != Step::Done) return step;
      if (!SkipSpaces(p, end)) return Cut();
      if (*p != '=') return Step::Foreign;
      ++p;
      if (!SkipSpaces(p, end)) return Cut();
      const char quote = *p;
      if (quote != '"' && quote != '\'') return Step::Foreign;
      ++p;
      if (const Step step = Value(p, end, quote, attribute.plain, attribute.decodedStart);
          step != Step::Done) {
        return step;
      }
      if (attribute.decodedStart != std::string::npos) {
        attribute.decodedSize = values_.size() - attribute.decodedStart;
      }
      raw_.push_back(attribute);
    }
    if (depth_ == 0 && rootSeen_) return Step::Foreign;  // a second root
    if (depth_ >= kDeepest) return Step::Foreign;
    if (!Bind(name)) return Step::Foreign;
    rootSeen_ = true;
    at = p;
    const std::string_view local = name.Local();
    handler_.StartElement(local, XmlAttributes(attributes_));
    if (empty) {
      handler_.EndElement(local);
      Unbind(depth_ + 1);
    } else {
      open_.push_back(names_.size());
      names_.append(name.text);
      ++depth_;
    }
    return Step::Done;
  }

  std::string_view ValueOf(const RawAttribute& attribute) const {
    return attribute.decodedStart == std::string::npos
               ? attribute.plain
               : std::string_view(values_).substr(attribute.decodedStart, attribute.decodedSize);
  }

  std::optional<std::string_view> NamespaceOf(std::string_view prefix) const {
    if (prefix == "xml") return kXmlNamespace;
    for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
      if (binding->prefix == prefix) return binding->uri;
    }
    return std::nullopt;
  }

  // Takes the element's namespace declarations into scope and checks that
  // its prefixes are bound and its attributes distinct, as namespaces
  // require; makes attributes_ from the others.
  bool Bind(const QName& element) {
    const size_t depth = depth_ + 1;
    for (size_t i = 0; i < raw_.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (raw_[j].name.text == raw_[i].name.text) return false;
      }
      if (raw_[i].name.Prefix() != "xmlns") continue;
      const std::string_view prefix = raw_[i].name.Local();
      const std::string_view uri = ValueOf(raw_[i]);
      if (prefix == "xml" || prefix == "xmlns" || uri.empty() || uri == kXmlNamespace) {
        return false;
      }
      bindings_.push_back({std::string(prefix), std::string(uri), depth});
    }
    const std::string_view elementPrefix = element.Prefix();
    if (!elementPrefix.empty() &&
        (elementPrefix == "xmlns" || elementPrefix == "xml" || !NamespaceOf(elementPrefix))) {
      return false;
    }
    attributes_.clear();
    for (size_t i = 0; i < raw_.size(); ++i) {
      const QName& name = raw_[i].name;
      if (name.text == "xmlns" || name.Prefix() == "xmlns") continue;
      if (name.colon != std::string_view::npos) {
        const std::optional<std::string_view> uri = NamespaceOf(name.Prefix());
        if (!uri) return false;
        // Two prefixes for one namespace make the same attribute twice.
        for (size_t j = 0; j < i; ++j) {
          const QName& other = raw_[j].name;
          if (other.colon != std::string_view::npos && other.Prefix() != "xmlns" &&
              other.Local() == name.Local() && NamespaceOf(other.Prefix()) == uri) {
            return false;
          }
        }
      }
      attributes_.push_back({name.Local(), ValueOf(raw_[i])});
    }
    return true;
  }

  void Unbind(size_t depth) {
    while (!bindings_.empty() && bindings_.back().depth == depth) bindings_.pop_back();
  }

  Step EndTag(const char*& at, const char* end) {
    const char* p = at + 2;
    QName name;
    if (const Step step = Name(p, end, name); step != Step::Done) return step;
    if (!SkipSpaces(p, end)) return Cut();
    if (*p != '>') return Step::Foreign;
    if (depth_ == 0 || std::string_view(names_).substr(open_.back()) != name.text) {
      return Step::Foreign;
    }
    at = p + 1;
    handler_.EndElement(name.Local());
    Unbind(depth_);
    names_.resize(open_.back());
    open_.pop_back();
    --depth_;
    return Step::Done;
  }

  Step Comment(const char*& at, const char* end) {
    for (const char* p = at + 4;; ++p) {
      if (p == end) return Cut();
      if (*p == '-') {
        if (end - p < 3) return Cut();
        if (p[1] != '-') continue;
        if (p[2] != '>') return Step::Foreign;  // "--" within a comment
        at = p + 3;
        return Step::Done;
      }
      if (static_cast<unsigned char>(*p) >= 0x80) {
        const int length = Utf8Length(p, end);
        if (length < 0) return Cut();
        if (length == 0) return Step::Foreign;
        p += length - 1;
      } else if (static_cast<unsigned char>(*p) < 0x20 && !Is(*p, kSpace)) {
        return Step::Foreign;
      }
    }
  }

  // Character data up to the next markup, handed over in runs.
  Step Text(const char*& at, const char* end) {
    const char* p = at;
    for (;;) {
      while (p < end && !Is(*p, kTextStop)) ++p;
      if (p == end || static_cast<unsigned char>(*p) < 0x80) break;
      const int length = Utf8Length(p, end);
      if (length <= 0) break;
      p += length;
    }
    if (p > at && !Deliver(std::string_view(at, static_cast<size_t>(p - at)))) {
      return Step::Foreign;
    }
    at = p;
    if (p == end || *p == '<') return Step::Done;
    switch (*p) {
      case '&': {
        decoded_.clear();
        const Step step = Reference(p, end, decoded_);
        if (step != Step::Done) return step;
        if (!Deliver(decoded_)) return Step::Foreign;
        at = p;
        return Step::Done;
      }
      case '\r':
        // "\r\n" and a lone "\r" are both one line end.
        if (p + 1 == end && !last_) return Step::More;
        if (!Deliver("\n")) return Step::Foreign;
        at = p + (p + 1 < end && p[1] == '\n' ? 2 : 1);
        return Step::Done;
      case ']':
        if (end - p < 3 && !last_) return Step::More;
        if (end - p >= 3 && p[1] == ']' && p[2] == '>') return Step::Foreign;
        if (!Deliver("]")) return Step::Foreign;
        at = p + 1;
        return Step::Done;
      default:
        if (static_cast<unsigned char>(*p) >= 0x80 && Utf8Length(p, end) < 0) return Cut();
        return Step::Foreign;  // a control character, or bytes that are no UTF-8
    }
  }

  // Text inside the root goes to the handler; outside it, only spaces may stand.
  bool Deliver(std::string_view text) {
    if (depth_ > 0) {
      handler_.Text(text);
      return true;
    }
    for (char c : text) {
      if (!Is(c, kSpace)) return false;
    }
    return true;
  }

  struct Binding {
    std::string prefix, uri;
    size_t depth;
  };

  XmlHandler& handler_;
  bool last_ = false;
  bool started_ = false;
  bool rootSeen_ = false;
  size_t depth_ = 0;
  std::string names_;         // the open elements' names, one after another
  std::vector<size_t> open_;  // where each open element's name starts in names_
  std::vector<Binding> bindings_;
  std::vector<RawAttribute> raw_;
  std::vector<XmlAttribute> attributes_;
  std::string values_;   // attribute values that needed decoding
  std::string decoded_;  // a reference in text
};

}  // namespace

bool ScanXml(const NextPiece& next, XmlHandler& handler) {
  Scanner scanner(handler);
  return scanner.Run(next);
}

bool ScanXml(std::string_view document, XmlHandler& handler, size_t pieceSize) {
  std::string piece;
  size_t given = 0;
  return ScanXml(
      [&](size_t carry) {
        const size_t size = std::min(pieceSize, document.size() - given);
        piece = piece.substr(piece.size() - std::min(carry, piece.size())) +
                std::string(document.substr(given, size));
        given += size;
        return PartPiece{piece, given == document.size()};
      },
      handler);
}

}  // namespace zelvik::ado::excel::xlsx
