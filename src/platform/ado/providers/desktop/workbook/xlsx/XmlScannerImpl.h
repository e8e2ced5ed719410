#pragma once

// The scanner behind ScanXml, as a template over the handler so that a
// reader with a handler of its own (the worksheet's) calls it directly,
// without a virtual call for each of the millions of events. Include only
// where a scanner is made.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/providers/desktop/workbook/xlsx/XmlScanner.h"

namespace zelvik::ado::excel::xlsx::scan {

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

inline constexpr std::array<uint8_t, 256> kClass = MakeClasses();

inline bool Is(char c, uint8_t flags) { return (kClass[static_cast<uint8_t>(c)] & flags) != 0; }

// Runs of text and values are looked at sixteen bytes at a time, so that
// the loop leaves once a run rather than once a byte. The zeroed bytes
// after every piece stop them, and make reading a block past the end safe.
using Block = uint8_t __attribute__((vector_size(16)));

// The place of the first byte whose lane in `hits` is set, or 16.
inline size_t FirstHit(Block hits) {
  uint64_t words[2];
  std::memcpy(words, &hits, sizeof words);
  if (words[0] != 0) return static_cast<size_t>(__builtin_ctzll(words[0])) / 8;
  if (words[1] != 0) return 8 + static_cast<size_t>(__builtin_ctzll(words[1])) / 8;
  return 16;
}

inline Block Load(const char* p) {
  Block block;
  std::memcpy(&block, p, sizeof block);
  return block;
}

// The first byte from p on where text stops (kTextStop, the zero after a
// piece included).
inline const char* FindTextStop(const char* p) {
  for (;; p += 16) {
    const Block b = Load(p);
    const Block control = (b < 0x20) & (b != '\t') & (b != '\n');
    const size_t at =
        FirstHit((b == '<') | (b == '&') | (b == ']') | (b == '\r') | (b >= 0x80) | control);
    if (at < 16) return p + at;
  }
}

// The first byte from p on where a value stops (kValueStop).
inline const char* FindValueStop(const char* p) {
  for (;; p += 16) {
    const Block b = Load(p);
    const size_t at =
        FirstHit((b == '"') | (b == '\'') | (b == '<') | (b == '&') | (b < 0x20) | (b >= 0x80));
    if (at < 16) return p + at;
  }
}

// The longest name read; longer ones are left to libxml2, which has limits of its own.
constexpr size_t kLongestName = 1000;
// Deeper documents are left to libxml2, which refuses those beyond 256 levels.
constexpr size_t kDeepest = 200;
// More attributes on one element are left to libxml2.
constexpr size_t kMostAttributes = 32;

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// The length of the UTF-8 sequence at `at` when it encodes a character XML
// allows, 0 when it does not, -1 when it is cut off by `end`.
inline int Utf8Length(const char* at, const char* end) {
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

inline bool IsXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(uint32_t c, std::string& out);
bool IsXmlDeclaration(std::string_view text);

// Names are short: compared here, no call to memcmp is worth it.
inline bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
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

template <typename Handler>
class Scanner {
 public:
  explicit Scanner(Handler& handler) : handler_(handler) {}

  bool Run(const NextPiece& next) {
    size_t carry = 0;
    for (;;) {
      if constexpr (requires { handler_.PieceEnds(); }) handler_.PieceEnds();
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

  // The piece ends within a token: more bytes, or none when it is the last.
  Step Cut() const { return last_ ? Step::Foreign : Step::More; }
  // A byte that does not belong where it stands, or the zero after the piece.
  Step Stop(const char* p, const char* end) const { return p == end ? Cut() : Step::Foreign; }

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
      if (!IsXmlDeclaration(rest.substr(skip + 5, close - skip - 5))) return Step::Foreign;
      skip = close + 2;
    }
    at += skip;
    started_ = true;
    return Content(at, end);
  }

  Step Content(const char*& at, const char* end) {
    while (at < end) {
      const Step step = *at == '<' ? Markup(at, end) : Text(at, end);
      if (step != Step::Done) return step;
    }
    return Step::Done;
  }

  // The calls for each token are inlined into this loop, so that the
  // position stays in a register.
  [[gnu::always_inline]] Step Markup(const char*& at, const char* end) {
    switch (at[1]) {
      case '/':
        return EndTag(at, end);
      case '!':
        if (at[2] == '-' && at[3] == '-') return Comment(at, end);
        return end - at < 4 ? Cut() : Step::Foreign;
      case '?':
        return Step::Foreign;
      default:
        return StartTag(at, end);
    }
  }

  [[gnu::always_inline]] Step Name(const char*& p, const char* end, QName& name) const {
    const char* const begin = p;
    if (!Is(*p, kNameStart)) return Stop(p, end);
    do {
      ++p;
    } while (Is(*p, kNameChar));
    if (*p == ':') {
      name.colon = static_cast<size_t>(p - begin);
      ++p;
      if (!Is(*p, kNameStart)) return Stop(p, end);
      do {
        ++p;
      } while (Is(*p, kNameChar));
      if (*p == ':') return Step::Foreign;
    }
    if (p == end) return Cut();
    if (static_cast<size_t>(p - begin) > kLongestName) return Step::Foreign;
    name.text = std::string_view(begin, static_cast<size_t>(p - begin));
    return Step::Done;
  }

  [[gnu::always_inline]] static void SkipSpaces(const char*& p) {
    while (Is(*p, kSpace)) ++p;
  }

  // One attribute's value after its opening quote, up to and past the
  // closing one; normalised and decoded into values_ unless it reads as it
  // stands (decodedStart then npos).
  [[gnu::always_inline]] Step Value(const char*& p, const char* end, char quote,
                                    std::string_view& plain, size_t& decodedStart) {
    const char* const begin = p;
    for (p = FindValueStop(p); *p != quote && (*p == '"' || *p == '\'');) {
      p = FindValueStop(p + 1);
    }
    if (*p == quote) {
      plain = std::string_view(begin, static_cast<size_t>(p - begin));
      decodedStart = std::string::npos;
      ++p;
      return Step::Done;
    }
    if (p == end) return Cut();
    return DecodedValue(begin, p, end, quote, decodedStart);
  }

  // A value with references, line ends or characters beyond ASCII, from `begin`;
  // `p` stands where the plain part ends.
  [[gnu::noinline]] Step DecodedValue(const char* begin, const char*& p, const char* end,
                                      char quote, size_t& decodedStart) {
    decodedStart = values_.size();
    values_.append(begin, p);
    for (;;) {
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
        return Stop(p, end);  // '<', a control character, or the piece's end
      }
    }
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

  [[gnu::always_inline]] Step StartTag(const char*& at, const char* end) {
    const char* p = at + 1;
    QName name;
    if (const Step step = Name(p, end, name); step != Step::Done) return step;
    count_ = 0;
    decodedCount_ = 0;
    values_.clear();
    bool empty = false;
    // Prefixes or namespace declarations, which need the full check.
    bool qualified = name.colon != std::string_view::npos;
    for (;;) {
      if (*p == '>') {
        ++p;
        break;
      }
      if (*p == '/') {
        if (p[1] != '>') return Stop(p + 1, end);
        p += 2;
        empty = true;
        break;
      }
      if (!Is(*p, kSpace)) return Stop(p, end);
      SkipSpaces(p);
      if (*p == '>' || *p == '/') continue;
      if (count_ == kMostAttributes) return Step::Foreign;
      QName& attribute = names_[count_];
      attribute = QName();
      if (const Step step = Name(p, end, attribute); step != Step::Done) return step;
      SkipSpaces(p);
      if (*p != '=') return Stop(p, end);
      ++p;
      SkipSpaces(p);
      const char quote = *p;
      if (quote != '"' && quote != '\'') return Stop(p, end);
      ++p;
      std::string_view value;
      size_t decodedStart = 0;
      if (const Step step = Value(p, end, quote, value, decodedStart); step != Step::Done) {
        return step;
      }
      if (decodedStart != std::string::npos) {
        // values_ may still grow and move: the view is made once it cannot.
        decoded_[decodedCount_++] = {count_, decodedStart, values_.size() - decodedStart};
      }
      qualified =
          qualified || attribute.colon != std::string_view::npos || Same(attribute.text, "xmlns");
      attributes_[count_++] = {attribute.text, value};
    }
    if (depth_ == 0 && rootSeen_) return Step::Foreign;  // a second root
    if (depth_ >= kDeepest) return Step::Foreign;
    for (size_t i = 0; i < decodedCount_; ++i) {
      const Decoded& decoded = decoded_[i];
      attributes_[decoded.attribute].value =
          std::string_view(values_).substr(decoded.start, decoded.size);
    }
    for (size_t i = 1; i < count_; ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (Same(names_[j].text, names_[i].text)) return Step::Foreign;
      }
    }
    if (qualified && !Bind(name)) return Step::Foreign;
    rootSeen_ = true;
    at = p;
    const std::string_view local = name.Local();
    handler_.StartElement(local, XmlAttributes(std::span(attributes_.data(), count_)));
    if (empty) {
      handler_.EndElement(local);
      Unbind(depth_ + 1);
    } else {
      Open(name);
      ++depth_;
    }
    return Step::Done;
  }

  std::optional<std::string_view> NamespaceOf(std::string_view prefix) const {
    if (prefix == "xml") return kXmlNamespace;
    for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
      if (binding->prefix == prefix) return binding->uri;
    }
    return std::nullopt;
  }

  // Takes the element's namespace declarations into scope, checks that its
  // prefixes are bound and that no two attributes share a namespace and a
  // local name, and leaves in attributes_ the others, by their local names.
  [[gnu::noinline]] bool Bind(const QName& element) {
    const size_t depth = depth_ + 1;
    for (size_t i = 0; i < count_; ++i) {
      if (names_[i].Prefix() != "xmlns") continue;
      const std::string_view prefix = names_[i].Local();
      const std::string_view uri = attributes_[i].value;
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
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
      const QName& name = names_[i];
      if (name.text == "xmlns" || name.Prefix() == "xmlns") continue;
      if (name.colon != std::string_view::npos) {
        const std::optional<std::string_view> uri = NamespaceOf(name.Prefix());
        if (!uri) return false;
        // Two prefixes for one namespace make the same attribute twice.
        for (size_t j = 0; j < i; ++j) {
          const QName& other = names_[j];
          if (other.colon != std::string_view::npos && other.Prefix() != "xmlns" &&
              other.Local() == name.Local() && NamespaceOf(other.Prefix()) == uri) {
            return false;
          }
        }
      }
      attributes_[kept++] = {name.Local(), attributes_[i].value};
    }
    count_ = kept;
    return true;
  }

  // At depth_, which is below kDeepest.
  [[gnu::always_inline]] void Open(const QName& name) {
    OpenElement& element = open_[depth_];
    if (name.text.size() <= OpenElement::kShort) {
      element.length = static_cast<uint8_t>(name.text.size());
      element.local =
          static_cast<uint8_t>(name.colon == std::string_view::npos ? 0 : name.colon + 1);
      // A whole block, whatever the name's length: the padding after a piece allows it.
      std::memcpy(element.name, name.text.data(), OpenElement::kShort);
    } else {
      element.length = OpenElement::kShort + 1;
      longNames_.emplace_back(name.text);
    }
  }

  std::string_view OpenName() const {
    const OpenElement& element = open_[depth_ - 1];
    return element.length <= OpenElement::kShort ? std::string_view(element.name, element.length)
                                                 : std::string_view(longNames_.back());
  }

  void Close() {
    if (open_[depth_ - 1].length > OpenElement::kShort) longNames_.pop_back();
  }

  void Unbind(size_t depth) {
    while (!bindings_.empty() && bindings_.back().depth == depth) bindings_.pop_back();
  }

  [[gnu::always_inline]] Step EndTag(const char*& at, const char* end) {
    if (depth_ > 0 && ClosesOpenElement(at + 2)) {
      const OpenElement& element = open_[depth_ - 1];
      at += 3 + element.length;
      handler_.EndElement(
          std::string_view(element.name + element.local, element.length - element.local));
      Unbind(depth_);
      --depth_;
      return Step::Done;
    }
    const char* p = at + 2;
    QName name;
    if (const Step step = Name(p, end, name); step != Step::Done) return step;
    SkipSpaces(p);
    if (*p != '>') return Stop(p, end);
    if (depth_ == 0 || !Same(OpenName(), name.text)) return Step::Foreign;
    at = p + 1;
    handler_.EndElement(name.Local());
    Unbind(depth_);
    Close();
    --depth_;
    return Step::Done;
  }

  // Whether `p` holds the open element's short name and '>', as nearly
  // every end tag does: one comparison of a word. The name's bytes and the
  // '>' are no zeros, so a match never reaches into the padding.
  [[gnu::always_inline]] bool ClosesOpenElement(const char* p) const {
    static_assert(std::endian::native == std::endian::little);
    const OpenElement& element = open_[depth_ - 1];
    if (element.length > 8) return false;
    uint64_t written, open;
    std::memcpy(&written, p, sizeof written);
    std::memcpy(&open, element.name, sizeof open);
    const uint64_t mask =
        element.length == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * element.length)) - 1;
    return ((written ^ open) & mask) == 0 && p[element.length] == '>';
  }

  [[gnu::noinline]] Step Comment(const char*& at, const char* end) {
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
  [[gnu::always_inline]] Step Text(const char*& at, const char* end) {
    const char* p = at;
    for (;;) {
      p = FindTextStop(p);
      if (static_cast<unsigned char>(*p) < 0x80) break;
      const int length = Utf8Length(p, end);
      if (length <= 0) break;
      p += length;
    }
    if (p > at && !Deliver(std::string_view(at, static_cast<size_t>(p - at)), true)) {
      return Step::Foreign;
    }
    at = p;
    if (p == end || *p == '<') return Step::Done;
    switch (*p) {
      case '&': {
        reference_.clear();
        const Step step = Reference(p, end, reference_);
        if (step != Step::Done) return step;
        if (!Deliver(reference_)) return Step::Foreign;
        at = p;
        return Step::Done;
      }
      case '\r':
        // "\r\n" and a lone "\r" are both one line end.
        if (p + 1 == end && !last_) return Step::More;
        if (!Deliver("\n")) return Step::Foreign;
        at = p + (p[1] == '\n' ? 2 : 1);
        return Step::Done;
      case ']':
        if (end - p < 3 && !last_) return Step::More;
        if (p[1] == ']' && p[2] == '>') return Step::Foreign;
        if (!Deliver("]")) return Step::Foreign;
        at = p + 1;
        return Step::Done;
      default:
        if (static_cast<unsigned char>(*p) >= 0x80 && Utf8Length(p, end) < 0) return Cut();
        return Step::Foreign;  // a control character, or bytes that are no UTF-8
    }
  }

  // Text inside the root goes to the handler; outside it, only spaces may
  // stand. A handler with PieceText gets there the runs that lie in the
  // piece, which stay put until its PieceEnds; Text gets the others.
  [[gnu::always_inline]] bool Deliver(std::string_view text, bool inPiece = false) {
    if (depth_ > 0) {
      if constexpr (requires { handler_.PieceText(text); }) {
        if (inPiece) {
          handler_.PieceText(text);
          return true;
        }
      }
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
  // The open elements' names: short ones in place, others in longNames_.
  struct OpenElement {
    static constexpr size_t kShort = 24;
    static_assert(kShort < kPiecePadding);
    char name[kShort];
    uint8_t length;  // kShort + 1 for a long name
    uint8_t local;   // where the local name starts in a short one
  };
  // Where a value that needed decoding lies in values_.
  struct Decoded {
    size_t attribute, start, size;
  };

  Handler& handler_;
  bool last_ = false;
  bool started_ = false;
  bool rootSeen_ = false;
  size_t depth_ = 0;
  std::array<OpenElement, kDeepest> open_;
  std::vector<std::string> longNames_;
  std::vector<Binding> bindings_;
  // The tag's attributes: the first count_, their names as written beside them.
  std::array<XmlAttribute, kMostAttributes> attributes_;
  std::array<QName, kMostAttributes> names_;
  size_t count_ = 0;
  std::array<Decoded, kMostAttributes> decoded_;
  size_t decodedCount_ = 0;
  std::string values_;
  std::string reference_;  // a reference in text
};

}  // namespace zelvik::ado::excel::xlsx::scan
