#include "platform/ado/providers/desktop/sqlite_file/TextComparison.h"

#include <cctype>

namespace zelvik::ado::sqlite {
namespace {

constexpr const char* kCollation = " COLLATE NOCASE";

// The end of the quoted run that starts at `begin` (a quote doubled inside
// stands for itself), or the end of the text when it is not closed.
size_t QuotedEnd(const std::string& sql, size_t begin, char close) {
  for (size_t i = begin + 1; i < sql.size(); ++i) {
    if (sql[i] != close) continue;
    if (i + 1 < sql.size() && sql[i + 1] == close && close != ']') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return sql.size();
}

// Hands `piece` each run of `sql` in turn: a quoted name or text, a
// comment, a parameter, or one other byte; `textValue` says whether the run
// is a text literal or a parameter.
template <typename Piece>
void ForEachPiece(const std::string& sql, Piece piece) {
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    size_t end = i + 1;
    bool textValue = false;
    if (c == '\'') {
      end = QuotedEnd(sql, i, '\'');
      textValue = true;
    } else if (c == '"' || c == '`') {
      end = QuotedEnd(sql, i, c);
    } else if (c == '[') {
      end = QuotedEnd(sql, i, ']');
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      end = sql.find('\n', i);
      end = end == std::string::npos ? sql.size() : end;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      end = sql.find("*/", i + 2);
      end = end == std::string::npos ? sql.size() : end + 2;
    } else if (c == '?') {
      while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])) != 0) ++end;
      textValue = true;
    }
    piece(i, end, textValue);
    i = end;
  }
}

}  // namespace

std::string CompareTextIgnoringCase(const std::string& sql) {
  std::string result;
  result.reserve(sql.size() + 32);
  ForEachPiece(sql, [&](size_t begin, size_t end, bool textValue) {
    result.append(sql, begin, end - begin);
    if (textValue) result += kCollation;
  });
  return result;
}

std::string WithEmptyTexts(const std::string& sql) {
  std::string result;
  result.reserve(sql.size());
  ForEachPiece(sql, [&](size_t begin, size_t end, bool textValue) {
    if (textValue && sql[begin] == '\'') {
      result += "''";
    } else {
      result.append(sql, begin, end - begin);
    }
  });
  return result;
}

}  // namespace zelvik::ado::sqlite
