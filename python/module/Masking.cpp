#include "Masking.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zelvik::python {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
    text.remove_suffix(1);
  }
  return text;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// The pieces of a text separated by ';', each as (label, value).
template <typename Visit>
void EachPiece(std::string_view text, Visit visit) {
  size_t index = 0;
  while (true) {
    const size_t end = text.find(';');
    const std::string_view piece = text.substr(0, end);
    const size_t equals = piece.find('=');
    if (equals != std::string_view::npos) {
      visit(index, Trimmed(piece.substr(0, equals)), Trimmed(piece.substr(equals + 1)));
    }
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
    ++index;
  }
}

}  // namespace

void Secrets::Add(std::string value) {
  if (value.empty()) return;
  // An ODBC value may come in braces; its text shows without them too.
  if (value.size() > 2 && value.front() == '{' && value.back() == '}') {
    values_.push_back(value.substr(1, value.size() - 2));
  }
  values_.push_back(std::move(value));
}

void Secrets::AddConnectionString(const std::string& text) {
  EachPiece(text, [&](size_t, std::string_view label, std::string_view value) {
    const std::string key = Lowered(label);
    if (key == "password" || key == "pwd") Add(std::string(value));
  });
}

void Secrets::AddSourceDescription(const std::string& text, int type) {
  AddConnectionString(text);
  if (type != 0) return;
  EachPiece(text, [&](size_t index, std::string_view, std::string_view value) {
    if (index == 4) Add(std::string(value));
  });
}

std::string Secrets::Masked(std::string text) const {
  // The longest first, so that a password holding another goes whole.
  std::vector<std::string> values = values_;
  std::ranges::sort(values,
                    [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& value : values) {
    for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 3)) {
      text.replace(at, value.size(), "***");
    }
  }
  return text;
}

}  // namespace zelvik::python
