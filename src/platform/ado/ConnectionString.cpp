#include "platform/ado/ConnectionString.h"

#include <algorithm>
#include <cctype>

#include "platform/text/LetterCase.h"
#include "platform/text/SqlText.h"
#include "zelvik/Error.h"

namespace zelvik::ado {
namespace {

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

bool IsSecretKey(std::string_view key) {
  const std::string trimmed = Trimmed(key);
  constexpr std::string_view kPassword = "Password";
  return text::EqualsIgnoringCase(trimmed, "Pwd") ||
         (trimmed.size() >= kPassword.size() &&
          text::EqualsIgnoringCase(
              std::string_view(trimmed).substr(trimmed.size() - kPassword.size()), kPassword));
}

std::string Masked(std::string text, const std::vector<std::string>& secrets) {
  // The longest first, so that a secret holding a shorter one goes whole.
  std::vector<std::string> longestFirst = secrets;
  std::ranges::sort(longestFirst,
                    [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& secret : longestFirst) {
    if (secret.empty()) continue;
    // Searching on after the mark: a secret may occur in the mark itself.
    for (size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kSecretMark.size())) {
      text.replace(at, secret.size(), kSecretMark);
    }
  }
  return text;
}

ConnectionString ConnectionString::Parse(const std::string& text) {
  ConnectionString result;
  size_t i = 0;
  while (i < text.size()) {
    const size_t equals = text.find_first_of("=;", i);
    if (equals == std::string::npos || text[equals] == ';') {
      const size_t end = equals == std::string::npos ? text.size() : equals;
      if (!Trimmed(std::string_view(text).substr(i, end - i)).empty()) {
        throw Error(errc::InvalidArgument,
                    "The connection string is malformed: a part has no \"=\" after its key",
                    "ConnectionString");
      }
      i = end + 1;
      continue;
    }
    std::string key = Trimmed(std::string_view(text).substr(i, equals - i));
    size_t j = equals + 1;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    std::string value;
    const char open = j < text.size() ? text[j] : '\0';
    if (open == '{' || open == '"' || open == '\'') {
      // Braced or quoted: the closing character doubled stands for itself.
      const char close = open == '{' ? '}' : open;
      size_t k = j + 1;
      bool closed = false;
      for (; k < text.size(); ++k) {
        if (text[k] != close) {
          value += text[k];
        } else if (k + 1 < text.size() && text[k + 1] == close) {
          value += close;
          ++k;
        } else {
          closed = true;
          ++k;
          break;
        }
      }
      if (!closed) {
        throw Error(errc::InvalidArgument,
                    "The connection string is malformed: the value of '" + key + "' is not closed",
                    "ConnectionString");
      }
      while (k < text.size() && text[k] != ';') ++k;
      i = k + 1;
    } else {
      const size_t end = std::min(text.find(';', equals + 1), text.size());
      value = text.substr(equals + 1, end - equals - 1);
      i = end + 1;
    }
    if (!key.empty()) result.Set(key, std::move(value));
  }
  return result;
}

std::optional<std::string> ConnectionString::Find(const std::string& key) const {
  for (const auto& [name, value] : pairs_) {
    if (text::EqualsIgnoringCase(name, key)) return value;
  }
  return std::nullopt;
}

std::string ConnectionString::Get(const std::string& key, const std::string& fallback) const {
  return Find(key).value_or(fallback);
}

void ConnectionString::Set(const std::string& key, std::string value) {
  for (auto& [name, old] : pairs_) {
    if (text::EqualsIgnoringCase(name, key)) {
      old = std::move(value);
      return;
    }
  }
  pairs_.emplace_back(key, std::move(value));
}

std::vector<std::string> ConnectionString::Secrets() const {
  std::vector<std::string> secrets;
  for (const auto& [key, value] : pairs_) {
    if (IsSecretKey(key)) secrets.push_back(value);
  }
  return secrets;
}

std::string ConnectionString::MaskedText() const {
  std::string text;
  for (const auto& [key, value] : pairs_) {
    if (!text.empty()) text += ';';
    text += key;
    text += '=';
    text += IsSecretKey(key) ? std::string(kSecretMark) : Value(value);
  }
  // Another value may hold a secret too.
  return Masked(std::move(text), Secrets());
}

std::string ConnectionString::Value(std::string_view value) {
  size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos ||
      std::string_view("{\"'").find(value[first]) == std::string_view::npos) {
    return std::string(value);
  }
  return text::Enclosed(value, '{', '}');
}

}  // namespace zelvik::ado
