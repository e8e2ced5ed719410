#include "platform/ado/sqlite/DeclaredType.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/text/LetterCase.h"

namespace zelvik::ado::sqlite {
namespace {

struct ParsedType {
  std::string base;          // upper case, single blanks
  std::vector<int> numbers;  // the figures in parentheses
};

ParsedType Parse(std::string_view declared) {
  ParsedType parsed;
  const size_t open = declared.find('(');
  bool blank = false;
  for (char c : declared.substr(0, open)) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      blank = !parsed.base.empty();
      continue;
    }
    if (blank) parsed.base += ' ';
    blank = false;
    parsed.base += text::UpperByte(c);
  }
  if (open == std::string_view::npos) return parsed;
  const char* p = declared.data() + open + 1;
  const char* end = declared.data() + declared.size();
  while (p < end && *p != ')') {
    if (std::isdigit(static_cast<unsigned char>(*p)) != 0) {
      int value = 0;
      p = std::from_chars(p, end, value).ptr;
      parsed.numbers.push_back(value);
    } else {
      ++p;
    }
  }
  return parsed;
}

bool IsOneOf(const std::string& base, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (base == name) return true;
  }
  return false;
}

bool Contains(const std::string& base, std::string_view part) {
  return base.find(part) != std::string::npos;
}

ColumnInfo Make(const std::string& name, int32_t type, int32_t size,
                uint8_t precision = NotApplicable, uint8_t scale = NotApplicable) {
  return {name, type, size, precision, scale};
}

}  // namespace

ColumnInfo ColumnInfoFromDeclaredType(const std::string& name, const char* declaredType) {
  const ParsedType type = Parse(declaredType == nullptr ? "" : declaredType);
  const std::string& base = type.base;
  const bool hasLength = !type.numbers.empty();

  if (base.empty() || base == "BLOB") return Make(name, adLongVarBinary, 1073741823);
  if (base == "TINYINT") return Make(name, adUnsignedTinyInt, 1, 3);
  if (base == "SMALLINT") return Make(name, adSmallInt, 2, 5);
  if (IsOneOf(base, {"INT", "INTEGER", "MEDIUMINT"})) return Make(name, adInteger, 4, 10);
  if (base == "BIGINT") return Make(name, adBigInt, 8, 19);
  if (IsOneOf(base, {"REAL", "FLOAT", "DOUBLE", "DOUBLE PRECISION"})) {
    return Make(name, adDouble, 8, 15);
  }
  if (IsOneOf(base, {"DECIMAL", "NUMERIC"})) {
    const int precision = hasLength ? type.numbers[0] : 18;
    const int scale = type.numbers.size() > 1 ? type.numbers[1] : 0;
    return Make(name, adNumeric, 19, static_cast<uint8_t>(precision), static_cast<uint8_t>(scale));
  }
  if (IsOneOf(base, {"MONEY", "CURRENCY"})) return Make(name, adCurrency, 8, 19);
  if (IsOneOf(base, {"DATE", "DATETIME", "TIMESTAMP"})) return Make(name, adDate, 8, 0);
  if (IsOneOf(base, {"BOOLEAN", "BOOL", "BIT"})) return Make(name, adBoolean, 2);

  // The rest by SQLite's own affinity rules.
  if (Contains(base, "INT")) return Make(name, adInteger, 4, 10);
  if (Contains(base, "CHAR") || Contains(base, "CLOB") || Contains(base, "TEXT")) {
    if (!hasLength) return Make(name, adLongVarWChar, 536870910);
    const bool fixed = IsOneOf(base, {"CHAR", "NCHAR", "CHARACTER", "NATIVE CHARACTER"});
    return Make(name, fixed ? adWChar : adVarWChar, type.numbers[0]);
  }
  if (Contains(base, "BLOB")) return Make(name, adLongVarBinary, 1073741823);
  if (Contains(base, "REAL") || Contains(base, "FLOA") || Contains(base, "DOUB")) {
    return Make(name, adDouble, 8, 15);
  }
  return Make(name, adNumeric, 19, 18, 0);
}

const char* DeclaredSqlType(int32_t adoType) {
  switch (adoType) {
    case ado::adChar:
    case ado::adWChar:
    case ado::adVarChar:
    case ado::adLongVarChar:
    case ado::adVarWChar:
    case ado::adLongVarWChar:
    case ado::adGUID:
      return "TEXT COLLATE NOCASE";
    case ado::adSmallInt:
    case ado::adInteger:
    case ado::adUnsignedTinyInt:
    case ado::adBigInt:
    case ado::adBoolean:
      return "INTEGER";
    case ado::adBinary:
    case ado::adVarBinary:
    case ado::adLongVarBinary:
      return "BLOB";
    default:
      return "REAL";
  }
}

}  // namespace zelvik::ado::sqlite
