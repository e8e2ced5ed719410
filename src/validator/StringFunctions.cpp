#include "validator/StringFunctions.h"

#include "platform/text/Unicode.h"
#include "zelvik/Error.h"

namespace zelvik::validator {

std::string LowerCase(std::string_view text) { return text::UnicodeLower(text); }

std::string UpperCase(std::string_view text) { return text::UnicodeUpper(text); }

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> Split(std::string_view text, char delimiter) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  size_t start = 0;
  for (size_t at = text.find(delimiter); at != std::string_view::npos;
       at = text.find(delimiter, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

const std::string& Piece(const std::vector<std::string>& pieces, size_t index) {
  if (index >= pieces.size()) {
    throw Error(errc::SubscriptOutOfRange, "Subscript out of range", "Zelvik.ValidateDataSource");
  }
  return pieces[index];
}

}  // namespace zelvik::validator
