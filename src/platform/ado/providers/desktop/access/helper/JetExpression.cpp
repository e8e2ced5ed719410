#include "platform/ado/providers/desktop/access/helper/JetExpression.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/com/OleDate.h"
#include "platform/text/LetterCase.h"
#include "platform/text/SqlText.h"

namespace zelvik::ado::mdb {
namespace {

// Dates are stored as days since 30 December 1899, Julian day 2415018.5.
constexpr const char* kJulianOffset = "2415018.5";

struct Token {
  enum class Kind { Name, Word, Number, Text, Date, Symbol, End } kind;
  std::string text;  // a name or text without its quotes
};

bool IsWordByte(unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c >= 0x80; }

std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> tokens;
  size_t i = 0;
  auto until = [&](char close, const char* what) {
    std::string value;
    for (++i; i < s.size(); ++i) {
      if (s[i] != close) {
        value += s[i];
      } else if (close != ']' && close != '#' && i + 1 < s.size() && s[i + 1] == close) {
        value += s[i++];  // doubled quote
      } else {
        ++i;
        return value;
      }
    }
    throw Untranslatable(std::string("an unclosed ") + what);
  };
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c) != 0) {
      ++i;
    } else if (c == '[') {
      tokens.push_back({Token::Kind::Name, until(']', "[name]")});
    } else if (c == '"' || c == '\'') {
      tokens.push_back({Token::Kind::Text, until(static_cast<char>(c), "text")});
    } else if (c == '#') {
      tokens.push_back({Token::Kind::Date, until('#', "#date#")});
    } else if (std::isdigit(c) != 0 || (c == '.' && i + 1 < s.size() && std::isdigit(s[i + 1]))) {
      const size_t begin = i;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) != 0 || s[i] == '.'))
        ++i;
      if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0) ++i;
      }
      tokens.push_back({Token::Kind::Number, s.substr(begin, i - begin)});
    } else if (IsWordByte(c)) {
      const size_t begin = i;
      while (i < s.size() && IsWordByte(static_cast<unsigned char>(s[i]))) ++i;
      tokens.push_back({Token::Kind::Word, s.substr(begin, i - begin)});
    } else {
      std::string symbol(1, static_cast<char>(c));
      if (i + 1 < s.size() &&
          ((c == '<' && (s[i + 1] == '>' || s[i + 1] == '=')) || (c == '>' && s[i + 1] == '='))) {
        symbol += s[i + 1];
      }
      i += symbol.size();
      tokens.push_back({Token::Kind::Symbol, symbol});
    }
  }
  tokens.push_back({Token::Kind::End, ""});
  return tokens;
}

std::string Call(const std::string& function, const std::vector<std::string>& args) {
  std::string out = function + "(";
  for (size_t i = 0; i < args.size(); ++i) out += (i > 0 ? ", " : "") + args[i];
  return out + ")";
}

std::string DatePart(const char* format, const std::string& date) {
  return std::string("CAST(strftime('") + format + "', " + date + " + " + kJulianOffset +
         ") AS INTEGER)";
}

using Translation = std::function<std::string(const std::vector<std::string>&)>;
struct FunctionRule {
  size_t minArgs;
  size_t maxArgs;
  Translation translate;
};

Translation Same(const char* name) {
  return [name](const std::vector<std::string>& a) { return Call(name, a); };
}

const std::map<std::string, FunctionRule>& Functions() {
  using Args = const std::vector<std::string>&;
  static const std::map<std::string, FunctionRule> rules = {
      {"IIF",
       {3, 3,
        [](Args a) { return "(CASE WHEN " + a[0] + " THEN " + a[1] + " ELSE " + a[2] + " END)"; }}},
      // In a query an empty Nz gives the zero-length text.
      {"NZ",
       {1, 2,
        [](Args a) {
          return Call("COALESCE", {a[0], a.size() > 1 ? a[1] : "''"});
        }}},
      {"ISNULL", {1, 1, [](Args a) { return "(" + a[0] + " IS NULL)"; }}},
      {"SUM", {1, 1, Same("SUM")}},
      {"AVG", {1, 1, Same("AVG")}},
      {"MIN", {1, 1, Same("MIN")}},
      {"MAX", {1, 1, Same("MAX")}},
      {"COUNT", {1, 1, Same("COUNT")}},
      {"LEN", {1, 1, Same("length")}},
      {"UCASE", {1, 1, Same("upper")}},
      {"LCASE", {1, 1, Same("lower")}},
      {"TRIM", {1, 1, Same("trim")}},
      {"LTRIM", {1, 1, Same("ltrim")}},
      {"RTRIM", {1, 1, Same("rtrim")}},
      {"ABS", {1, 1, Same("abs")}},
      {"ROUND", {1, 2, Same("round")}},
      {"LEFT",
       {2, 2,
        [](Args a) {
          return Call("substr", {a[0], "1", a[1]});
        }}},
      {"RIGHT",
       {2, 2,
        [](Args a) {
          return "(CASE WHEN " + a[1] + " > 0 THEN substr(" + a[0] + ", -(" + a[1] +
                 ")) ELSE '' END)";
        }}},
      {"MID", {2, 3, Same("substr")}},
      {"INSTR", {2, 2, Same("instr")}},
      {"CSTR", {1, 1, [](Args a) { return "CAST(" + a[0] + " AS TEXT)"; }}},
      {"CDBL", {1, 1, [](Args a) { return "CAST(" + a[0] + " AS REAL)"; }}},
      {"CSNG", {1, 1, [](Args a) { return "CAST(" + a[0] + " AS REAL)"; }}},
      {"CINT", {1, 1, [](Args a) { return "CAST(round(" + a[0] + ") AS INTEGER)"; }}},
      {"CLNG", {1, 1, [](Args a) { return "CAST(round(" + a[0] + ") AS INTEGER)"; }}},
      {"CCUR", {1, 1, [](Args a) { return "round(" + a[0] + ", 4)"; }}},
      {"FIX", {1, 1, [](Args a) { return "CAST(" + a[0] + " AS INTEGER)"; }}},
      {"YEAR", {1, 1, [](Args a) { return DatePart("%Y", a[0]); }}},
      {"MONTH", {1, 1, [](Args a) { return DatePart("%m", a[0]); }}},
      {"DAY", {1, 1, [](Args a) { return DatePart("%d", a[0]); }}},
      {"HOUR", {1, 1, [](Args a) { return DatePart("%H", a[0]); }}},
      {"MINUTE", {1, 1, [](Args a) { return DatePart("%M", a[0]); }}},
      {"SECOND", {1, 1, [](Args a) { return DatePart("%S", a[0]); }}},
      {"WEEKDAY", {1, 1, [](Args a) { return "(" + DatePart("%w", a[0]) + " + 1)"; }}},
      {"NOW",
       {0, 0,
        [](Args) {
          return std::string("(julianday('now', 'localtime') - ") + kJulianOffset + ")";
        }}},
      {"DATE",
       {0, 0,
        [](Args) {
          return std::string("(julianday('now', 'localtime', 'start of day') - ") + kJulianOffset +
                 ")";
        }}},
  };
  return rules;
}

class Parser {
 public:
  explicit Parser(const std::string& text) : tokens_(Tokenize(text)) {}

  std::string Whole() {
    std::string sql = Or();
    if (Peek().kind != Token::Kind::End) Fail("'" + Peek().text + "' where the expression ends");
    return sql;
  }

  // The parts of the expression when it is nothing but a field reference.
  std::vector<std::string> PlainName() const {
    std::vector<std::string> parts;
    for (size_t i = 0; i + 1 < tokens_.size(); i += 2) {
      const Token& t = tokens_[i];
      const bool all = i > 0 && t.kind == Token::Kind::Symbol && t.text == "*";
      if (!all && t.kind != Token::Kind::Name &&
          !(t.kind == Token::Kind::Word && !IsKeyword(t.text))) {
        return {};
      }
      parts.push_back(t.text);
      const Token& next = tokens_[i + 1];
      if (next.kind == Token::Kind::End) return parts;
      if (next.kind != Token::Kind::Symbol || next.text != ".") return {};
    }
    return {};
  }

 private:
  [[noreturn]] static void Fail(const std::string& what) { throw Untranslatable(what); }

  static bool IsKeyword(const std::string& word) {
    static const char* const kKeywords[] = {"AND",  "OR",    "NOT", "XOR",  "EQV",     "IMP",
                                            "MOD",  "IS",    "IN",  "LIKE", "BETWEEN", "NULL",
                                            "TRUE", "FALSE", "YES", "NO",   "ON",      "OFF"};
    const std::string upper = text::Uppered(word);
    for (const char* k : kKeywords) {
      if (upper == k) return true;
    }
    return false;
  }

  const Token& Peek(size_t ahead = 0) const {
    return tokens_[std::min(position_ + ahead, tokens_.size() - 1)];
  }
  bool IsWord(const char* word, size_t ahead = 0) const {
    return Peek(ahead).kind == Token::Kind::Word && text::Uppered(Peek(ahead).text) == word;
  }
  bool IsSymbol(const char* symbol, size_t ahead = 0) const {
    return Peek(ahead).kind == Token::Kind::Symbol && Peek(ahead).text == symbol;
  }
  const Token& Take() { return tokens_[std::min(position_++, tokens_.size() - 1)]; }
  void Expect(const char* symbol) {
    if (!IsSymbol(symbol))
      Fail(std::string("'") + symbol + "' expected before '" + Peek().text + "'");
    ++position_;
  }

  std::string Or() {
    std::string left = And();
    while (IsWord("OR") || IsWord("XOR") || IsWord("EQV") || IsWord("IMP")) {
      const std::string op = text::Uppered(Take().text);
      if (op != "OR") Fail("the operator " + op);
      left = "(" + left + " OR " + And() + ")";
    }
    return left;
  }

  std::string And() {
    std::string left = Not();
    while (IsWord("AND")) {
      ++position_;
      left = "(" + left + " AND " + Not() + ")";
    }
    return left;
  }

  std::string Not() {
    if (IsWord("NOT")) {
      ++position_;
      return "(NOT " + Not() + ")";
    }
    return Comparison();
  }

  std::string Comparison() {
    std::string left = Concatenation();
    for (;;) {
      static const char* const kCompare[] = {"=", "<>", "<", ">", "<=", ">="};
      bool compared = false;
      for (const char* op : kCompare) {
        if (IsSymbol(op)) {
          ++position_;
          left = "(" + left + " " + op + " " + Concatenation() + ")";
          compared = true;
          break;
        }
      }
      if (compared) continue;
      const bool negated =
          IsWord("NOT") && (IsWord("LIKE", 1) || IsWord("BETWEEN", 1) || IsWord("IN", 1));
      if (negated) ++position_;
      const std::string no = negated ? "NOT " : "";
      if (IsWord("IS")) {
        ++position_;
        const bool isNot = IsWord("NOT");
        if (isNot) ++position_;
        if (!IsWord("NULL")) Fail("IS without NULL");
        ++position_;
        left = "(" + left + (isNot ? " IS NOT NULL)" : " IS NULL)");
      } else if (IsWord("LIKE")) {
        ++position_;
        if (Peek().kind != Token::Kind::Text) Fail("a Like pattern that is not a literal text");
        left = "(" + left + " " + no + "LIKE " + text::TextLiteral(LikePattern(Take().text)) +
               " ESCAPE '\\')";
      } else if (IsWord("BETWEEN")) {
        ++position_;
        std::string low = Concatenation();
        if (!IsWord("AND")) Fail("BETWEEN without AND");
        ++position_;
        left = "(" + left + " " + no + "BETWEEN " + low + " AND " + Concatenation() + ")";
      } else if (IsWord("IN")) {
        ++position_;
        if (!IsSymbol("(")) Fail("IN without a list");
        left = "(" + left + " " + no + "IN " + ListOrSubquery() + ")";
      } else {
        if (negated) Fail("NOT in the middle of an expression");
        return left;
      }
    }
  }

  std::string Concatenation() {
    std::vector<std::string> parts{Additive()};
    while (IsSymbol("&")) {
      ++position_;
      parts.push_back(Additive());
    }
    if (parts.size() == 1) return parts[0];
    // Jet's & takes Null for "" and gives Null only when every part is Null.
    std::string allNull;
    std::string joined;
    for (const std::string& part : parts) {
      allNull += (allNull.empty() ? "" : " AND ") + part + " IS NULL";
      joined += (joined.empty() ? "" : " || ") + ("COALESCE(" + part + ", '')");
    }
    return "(CASE WHEN " + allNull + " THEN NULL ELSE " + joined + " END)";
  }

  std::string Additive() {
    std::string left = Modulo();
    while (IsSymbol("+") || IsSymbol("-")) {
      const std::string op = Take().text;
      left = "(" + left + " " + op + " " + Modulo() + ")";
    }
    return left;
  }

  std::string Modulo() {
    std::string left = IntegerDivision();
    while (IsWord("MOD")) {
      ++position_;
      left = "(CAST(round(" + left + ") AS INTEGER) % CAST(round(" + IntegerDivision() +
             ") AS INTEGER))";
    }
    return left;
  }

  std::string IntegerDivision() {
    std::string left = Multiplicative();
    while (IsSymbol("\\")) {
      ++position_;
      left = "(CAST(round(" + left + ") AS INTEGER) / CAST(round(" + Multiplicative() +
             ") AS INTEGER))";
    }
    return left;
  }

  std::string Multiplicative() {
    std::string left = Unary();
    while (IsSymbol("*") || IsSymbol("/")) {
      const std::string op = Take().text;
      const std::string right = Unary();
      // Jet's / always divides as floating point.
      left = op == "/" ? "(CAST(" + left + " AS REAL) / " + right + ")"
                       : "(" + left + " * " + right + ")";
    }
    return left;
  }

  std::string Unary() {
    if (IsSymbol("-") || IsSymbol("+")) {
      const std::string op = Take().text;
      return "(" + op + Unary() + ")";
    }
    std::string base = Primary();
    if (IsSymbol("^")) Fail("the operator ^");
    return base;
  }

  std::string ListOrSubquery() {
    if (IsWord("SELECT", 1)) return Subquery();
    Expect("(");
    std::string list = "(";
    for (bool first = true; !IsSymbol(")"); first = false) {
      if (!first) Expect(",");
      list += (first ? "" : ", ") + Or();
    }
    ++position_;
    return list + ")";
  }

  // A subquery keeps its own words; its texts, dates and names are made
  // the engine's.
  std::string Subquery() {
    Expect("(");
    std::string sql = "(";
    for (int depth = 1;;) {
      const Token& t = Take();
      switch (t.kind) {
        case Token::Kind::End:
          Fail("an unclosed subquery");
        case Token::Kind::Name:
          sql += text::BracketedName(t.text);
          break;
        case Token::Kind::Text:
          sql += text::TextLiteral(t.text);
          break;
        case Token::Kind::Date: {
          char value[40];
          std::snprintf(value, sizeof value, "%.17g", DateLiteralValue(t.text));
          sql += value;
          break;
        }
        case Token::Kind::Symbol:
          if (t.text == "(") ++depth;
          if (t.text == ")" && --depth == 0) return sql + ")";
          if (t.text == "&" || t.text == "!") Fail("the operator " + t.text + " in a subquery");
          sql += t.text;
          break;
        default:
          sql += t.text;
      }
      sql += ' ';
    }
  }

  std::string Primary() {
    const Token& t = Peek();
    switch (t.kind) {
      case Token::Kind::Number:
        ++position_;
        return t.text;
      case Token::Kind::Text:
        ++position_;
        return text::TextLiteral(t.text);
      case Token::Kind::Date: {
        ++position_;
        char value[40];
        std::snprintf(value, sizeof value, "%.17g", DateLiteralValue(t.text));
        return value;
      }
      case Token::Kind::Name:
        return Reference();
      case Token::Kind::Word:
        return Word();
      case Token::Kind::Symbol:
        if (t.text == "(") {
          if (IsWord("SELECT", 1)) return Subquery();
          ++position_;
          std::string inner = Or();
          Expect(")");
          return "(" + inner + ")";
        }
        Fail("'" + t.text + "' where a value belongs");
      case Token::Kind::End:
        break;
    }
    Fail("an expression that ends early");
  }

  std::string Word() {
    const std::string upper = text::Uppered(Peek().text);
    if (upper == "TRUE" || upper == "YES" || upper == "ON") {
      ++position_;
      return "1";  // as the tables store Yes
    }
    if (upper == "FALSE" || upper == "NO" || upper == "OFF") {
      ++position_;
      return "0";
    }
    if (upper == "NULL") {
      ++position_;
      return "NULL";
    }
    if (IsKeyword(upper)) Fail("'" + Peek().text + "' where a value belongs");
    if (!IsSymbol("(", 1)) return Reference();
    const std::string name = Take().text;
    ++position_;  // (
    std::vector<std::string> args;
    if (upper == "COUNT" && IsSymbol("*")) {
      ++position_;
      args.push_back("*");
    } else {
      for (bool first = true; !IsSymbol(")"); first = false) {
        if (!first) Expect(",");
        args.push_back(Or());
      }
    }
    Expect(")");
    const auto rule = Functions().find(upper);
    if (rule == Functions().end()) Fail("the function " + name + "() has no translation");
    if (args.size() < rule->second.minArgs || args.size() > rule->second.maxArgs) {
      Fail("the function " + name + "() with " + std::to_string(args.size()) + " arguments");
    }
    return rule->second.translate(args);
  }

  std::string Reference() {
    std::string sql;
    for (;;) {
      const Token& part = Take();
      if (part.kind == Token::Kind::Symbol && part.text == "*" && !sql.empty()) return sql + "*";
      if (part.kind != Token::Kind::Name && part.kind != Token::Kind::Word) {
        Fail("'" + part.text + "' in a name");
      }
      sql += text::BracketedName(part.text);
      if (IsSymbol("!")) Fail("a reference to a form or report value (" + part.text + "!...)");
      if (!IsSymbol(".")) return sql;
      ++position_;
      sql += ".";
    }
  }

  std::vector<Token> tokens_;
  size_t position_ = 0;
};

}  // namespace

TranslatedExpression TranslateJetExpression(const std::string& expression) {
  Parser parser(expression);
  TranslatedExpression result;
  result.sql = parser.Whole();
  result.nameParts = parser.PlainName();
  return result;
}

std::string LikePattern(const std::string& jetPattern) {
  std::string out;
  for (size_t i = 0; i < jetPattern.size(); ++i) {
    const char c = jetPattern[i];
    if (c == '*') {
      out += '%';
    } else if (c == '?') {
      out += '_';
    } else if (c == '%' || c == '_' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '[' && i + 2 < jetPattern.size() && jetPattern[i + 2] == ']' &&
               jetPattern[i + 1] != '!') {
      const char literal = jetPattern[i + 1];  // [*], [?], [#]: the character itself
      if (literal == '%' || literal == '_' || literal == '\\') out += '\\';
      out += literal;
      i += 2;
    } else if (c == '[' || c == '#') {
      throw Untranslatable("the Like pattern '" + jetPattern + "' uses a character list or #");
    } else {
      out += c;
    }
  }
  return out;
}

double DateLiteralValue(const std::string& literal) {
  int a = 0, b = 0, c = 0, hour = 0, minute = 0, second = 0;
  char separator = 0;
  int consumed = 0;
  const char* text = literal.c_str();
  double days = 0;
  if (std::sscanf(text, " %d%c%d%*[-/.]%d%n", &a, &separator, &b, &c, &consumed) >= 4 &&
      (separator == '/' || separator == '-' || separator == '.')) {
    int year = a > 31 ? a : c;
    int month = a > 31 ? b : a;
    int day = a > 31 ? c : b;
    if (year < 100) year += year < 30 ? 2000 : 1900;
    if (month < 1 || month > 12 || day < 1 || day > 31) {
      throw Untranslatable("the date #" + literal + "#");
    }
    days = static_cast<double>(com::OleDayNumber(year, month, day));
    text += consumed;
  }
  int timeConsumed = 0;
  if (std::sscanf(text, " %d:%d%n", &hour, &minute, &timeConsumed) == 2) {
    text += timeConsumed;
    if (std::sscanf(text, ":%d%n", &second, &timeConsumed) == 1) text += timeConsumed;
    while (*text == ' ') ++text;
    const std::string marker = text::Uppered(text);
    if (marker == "PM" && hour < 12) hour += 12;
    if (marker == "AM" && hour == 12) hour = 0;
    if (!marker.empty() && marker != "AM" && marker != "PM") {
      throw Untranslatable("the date #" + literal + "#");
    }
  } else {
    while (*text == ' ') ++text;
    if (*text != '\0' || consumed == 0) throw Untranslatable("the date #" + literal + "#");
  }
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before 1900 the time still counts forward from the day's midnight.
  return days < 0 ? days - time : days + time;
}

}  // namespace zelvik::ado::mdb
