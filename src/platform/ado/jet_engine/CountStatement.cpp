#include "platform/ado/jet_engine/CountStatement.h"

namespace zelvik::jet {
namespace {

// What the C locale counts as white space.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  size_t Position() const { return at_; }
  bool AtEnd() const { return at_ == text_.size(); }
  // Skips white space; true when there was some.
  bool Spaces() {
    const size_t start = at_;
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    return at_ > start;
  }
  bool Char(char c) {
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // A keyword, in any letter case.
  bool Word(std::string_view word) {
    if (text_.size() - at_ < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      const char c = text_[at_ + i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != word[i]) return false;
    }
    at_ += word.size();
    return true;
  }
  // A quoted name of one character or more, "" standing for ".
  bool Quoted(std::string& name) {
    if (!Char('"')) return false;
    for (;;) {
      if (at_ == text_.size()) return false;
      if (text_[at_] == '"') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
          name += '"';
          at_ += 2;
          continue;
        }
        ++at_;
        return !name.empty();
      }
      name += text_[at_++];
    }
  }
  std::string_view Since(size_t start) const { return text_.substr(start, at_ - start); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// "column" IS NULL [OR "column" = ''], the same column twice, and the
// spaces after it.
std::optional<CountStatement::NullTest> ReadNullTest(Reader& reader) {
  CountStatement::NullTest test;
  reader.Spaces();
  if (!reader.Quoted(test.column)) return std::nullopt;
  reader.Spaces();
  if (!reader.Word("is") || !reader.Spaces() || !reader.Word("null")) return std::nullopt;
  if (!reader.Spaces() || !reader.Word("or")) return test;
  reader.Spaces();
  std::string again;
  if (!reader.Quoted(again) || again != test.column) return std::nullopt;
  reader.Spaces();
  if (!reader.Char('=')) return std::nullopt;
  reader.Spaces();
  if (!reader.Char('\'') || !reader.Char('\'')) return std::nullopt;
  reader.Spaces();
  test.orEmptyText = true;
  return test;
}

}  // namespace

std::optional<CountStatement> ParseCountStatement(std::string_view sql) {
  Reader reader(sql);
  CountStatement statement;
  reader.Spaces();
  if (!reader.Word("select") || !reader.Spaces()) return std::nullopt;
  const size_t count = reader.Position();
  if (!reader.Word("count")) return std::nullopt;
  reader.Spaces();
  if (!reader.Char('(')) return std::nullopt;
  reader.Spaces();
  if (!reader.Char('*')) return std::nullopt;
  reader.Spaces();
  if (!reader.Char(')')) return std::nullopt;
  statement.count = reader.Since(count);
  if (!reader.Spaces() || !reader.Word("from") || !reader.Spaces()) return std::nullopt;
  if (!reader.Quoted(statement.table)) return std::nullopt;
  reader.Spaces();
  if (reader.Word("where")) {
    statement.nullTest = ReadNullTest(reader);
    if (!statement.nullTest) return std::nullopt;
  }
  reader.Char(';');
  reader.Spaces();
  if (!reader.AtEnd()) return std::nullopt;
  return statement;
}

}  // namespace zelvik::jet
