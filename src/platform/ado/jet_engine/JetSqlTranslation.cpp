#include <cctype>
#include <string>
#include <vector>

#include "platform/ado/jet_engine/JetDatabase.h"
#include "platform/text/LetterCase.h"

namespace zelvik::jet {
namespace {

bool IsWordByte(unsigned char c) {
  return std::isalnum(c) != 0 || c == '_' || c == '$' || c >= 0x80;
}

bool EqualsWord(const std::string& text, size_t begin, size_t end, std::string_view word) {
  if (end - begin != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (text::UpperByte(text[begin + i]) != word[i]) return false;
  }
  return true;
}

// One lexical token of the statement; quoted text, bracketed names and
// comments are single tokens so that nothing inside them is looked at.
struct Token {
  enum class Kind { Space, Word, Number, Quoted, Open, Close, Other } kind;
  size_t begin;
  size_t end;
};

size_t EndOfQuoted(const std::string& text, size_t i, char close) {
  for (++i; i < text.size(); ++i) {
    if (text[i] != close) continue;
    if (i + 1 < text.size() && text[i + 1] == close) {
      ++i;  // doubled closing character
      continue;
    }
    return i + 1;
  }
  return text.size();
}

std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    Token token{Token::Kind::Other, i, i + 1};
    if (std::isspace(c) != 0) {
      token.kind = Token::Kind::Space;
      while (token.end < text.size() && std::isspace(static_cast<unsigned char>(text[token.end]))) {
        ++token.end;
      }
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      token.kind = Token::Kind::Space;
      token.end = text.find('\n', i);
      if (token.end == std::string::npos) token.end = text.size();
    } else if (c == '\'' || c == '"' || c == '`') {
      token.kind = Token::Kind::Quoted;
      token.end = EndOfQuoted(text, i, static_cast<char>(c));
    } else if (c == '[') {
      token.kind = Token::Kind::Quoted;
      token.end = EndOfQuoted(text, i, ']');
    } else if (c == '(') {
      token.kind = Token::Kind::Open;
    } else if (c == ')') {
      token.kind = Token::Kind::Close;
    } else if (IsWordByte(c)) {
      bool digits = std::isdigit(c) != 0;
      while (token.end < text.size() && IsWordByte(static_cast<unsigned char>(text[token.end]))) {
        digits = digits && std::isdigit(static_cast<unsigned char>(text[token.end])) != 0;
        ++token.end;
      }
      token.kind = digits ? Token::Kind::Number : Token::Kind::Word;
    }
    tokens.push_back(token);
    i = token.end;
  }
  return tokens;
}

// SQLite's [names] cannot hold "]", which Jet writes as "]]": every
// bracketed name becomes a double-quoted one.
std::string QuotedName(std::string_view bracketed) {
  std::string name = "\"";
  const size_t end =
      bracketed.size() > 1 && bracketed.back() == ']' ? bracketed.size() - 1 : bracketed.size();
  for (size_t i = 1; i < end; ++i) {
    const char c = bracketed[i];
    if (c == ']' && i + 1 < end && bracketed[i + 1] == ']') ++i;
    if (c == '"') name += '"';
    name += c;
  }
  return name + '"';
}

}  // namespace

std::string TranslateJetSql(const std::string& jetSql) {
  const std::vector<Token> tokens = Tokenize(jetSql);
  // Each TOP n found waits for the end of its own query level: the closing
  // parenthesis of its subquery, or the end of the statement.
  struct PendingLimit {
    int depth;
    std::string count;
  };
  std::vector<PendingLimit> pending;
  std::string out;
  out.reserve(jetSql.size() + 16);
  int depth = 0;
  size_t endOfLastToken = 0;        // position in `out` after the last significant token
  std::vector<size_t> significant;  // indexes into `tokens` of non-space tokens so far

  auto text = [&](const Token& t) {
    return std::string_view(jetSql).substr(t.begin, t.end - t.begin);
  };
  auto isWord = [&](size_t index, std::string_view word) {
    const Token& t = tokens[index];
    return t.kind == Token::Kind::Word && EqualsWord(jetSql, t.begin, t.end, word);
  };
  auto flushLimits = [&](int level) {
    while (!pending.empty() && pending.back().depth == level) {
      out.insert(endOfLastToken, " LIMIT " + pending.back().count);
      endOfLastToken += 7 + pending.back().count.size();
      pending.pop_back();
    }
  };

  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.kind == Token::Kind::Space) {
      out += text(token);
      continue;
    }
    if (token.kind == Token::Kind::Word && isWord(i, "TOP") && !significant.empty()) {
      size_t previous = significant.back();
      bool afterSelect = isWord(previous, "SELECT");
      if (!afterSelect && (isWord(previous, "DISTINCT") || isWord(previous, "ALL")) &&
          significant.size() >= 2) {
        afterSelect = isWord(significant[significant.size() - 2], "SELECT");
      }
      size_t next = i + 1;
      while (next < tokens.size() && tokens[next].kind == Token::Kind::Space) ++next;
      if (afterSelect && next < tokens.size() && tokens[next].kind == Token::Kind::Number) {
        size_t after = next + 1;
        while (after < tokens.size() && tokens[after].kind == Token::Kind::Space) ++after;
        if (after >= tokens.size() || !isWord(after, "PERCENT")) {
          pending.push_back({depth, std::string(text(tokens[next]))});
          // Drop "TOP n" and the blanks after it.
          i = after - 1;
          continue;
        }
      }
    }
    if (token.kind == Token::Kind::Close) {
      flushLimits(depth);
      if (depth > 0) --depth;
    } else if (token.kind == Token::Kind::Open) {
      ++depth;
    } else if (token.kind == Token::Kind::Other && jetSql[token.begin] == ';') {
      out += text(token);
      continue;  // the limit goes before a closing semicolon
    }
    if (token.kind == Token::Kind::Quoted && jetSql[token.begin] == '[') {
      out += QuotedName(text(token));
    } else {
      out += text(token);
    }
    endOfLastToken = out.size();
    significant.push_back(i);
  }
  while (!pending.empty()) flushLimits(pending.back().depth);
  return out;
}

}  // namespace zelvik::jet
