#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvik::ado {

// How every text shown or stored (output, descriptions, details, logs, a
// driver's diagnostics) carries a secret.
inline constexpr std::string_view kSecretMark = "***";

// Whether the value of `key` is a secret: after trimming and ignoring case,
// the key is "Pwd" or ends in "Password" ("Jet OLEDB:Database Password").
bool IsSecretKey(std::string_view key);

// `text` with every occurrence of every non-empty secret as kSecretMark,
// for texts that may echo a secret: a provider's or a driver's message.
std::string Masked(std::string text, const std::vector<std::string>& secrets);

// A connection string split into its key=value pairs. Keys match without
// regard to letter case; values keep their text (a braced or quoted value
// loses its braces or quotes). A key given twice keeps its last value.
class ConnectionString {
 public:
  static ConnectionString Parse(const std::string& text);

  std::optional<std::string> Find(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& fallback = {}) const;
  const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }
  // Replaces the value of `key` (any letter case), or adds the pair.
  void Set(const std::string& key, std::string value);
  // The values of the keys that hold secrets.
  std::vector<std::string> Secrets() const;
  // The pairs as key=value text with each secret as kSecretMark, wherever
  // it stands.
  std::string MaskedText() const;

  // A value as it must be written for Parse to read it back unchanged: one
  // that starts with a brace or a quote is braced, anything else stays as
  // it is. (A value cannot hold ";" unbraced either; callers that split on
  // ";" never have one.)
  static std::string Value(std::string_view value);

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace zelvik::ado
