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

}  // namespace

std::string CompareTextIgnoringCase(const std::string& sql) {
  std::string result;
  result.reserve(sql.size() + 32);
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    size_t end = i + 1;
    bool collate = false;
    if (c == '\'') {
      end = QuotedEnd(sql, i, '\'');
      collate = true;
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
      collate = true;
    }
    result.append(sql, i, end - i);
    if (collate) result += kCollation;
    i = end;
  }
  return result;
}

}  // namespace zelvik::ado::sqlite
