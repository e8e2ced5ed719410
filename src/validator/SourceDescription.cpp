#include "zelvik/SourceDescription.h"

#include "platform/ado/ConnectionString.h"
#include "validator/StringFunctions.h"
#include "zelvik/Error.h"

namespace zelvik {
namespace {

constexpr size_t kServerPasswordPiece = 4;

bool IsSecretPiece(const std::vector<std::string>& pieces, bool server, size_t index) {
  if (server && index == kServerPasswordPiece) return true;
  const std::string& piece = pieces[index];
  const size_t equals = piece.find('=');
  return equals != std::string::npos && ado::IsSecretKey(std::string_view(piece).substr(0, equals));
}

// Where the pieces of a secret whose value starts in piece `first` end (one
// past the last): a braced or quoted value at its closing mark, any other
// at the next piece that holds a "=".
size_t SecretEnd(const std::vector<std::string>& pieces, size_t first) {
  const std::string& piece = pieces[first];
  const size_t equals = piece.find('=');
  const size_t start =
      equals == std::string::npos ? std::string::npos : piece.find_first_not_of(" \t", equals + 1);
  const char open = start == std::string::npos ? '\0' : piece[start];
  if (open != '{' && open != '"' && open != '\'') {
    size_t end = first + 1;
    while (end < pieces.size() && pieces[end].find('=') == std::string::npos) ++end;
    return end;
  }
  // The closing mark doubled stands for itself, as in a connection string.
  const char close = open == '{' ? '}' : open;
  size_t at = start + 1;
  for (size_t index = first; index < pieces.size(); ++index, at = 0) {
    const std::string& text = pieces[index];
    for (; at < text.size(); ++at) {
      if (text[at] != close) continue;
      if (at + 1 < text.size() && text[at + 1] == close) {
        ++at;
      } else {
        return index + 1;
      }
    }
  }
  return pieces.size();
}

// The pieces [first, end) after the first "=" (all of a piece without one),
// joined again.
std::string SecretText(const std::vector<std::string>& pieces, size_t first, size_t end) {
  const size_t equals = pieces[first].find('=');
  std::string text = equals == std::string::npos ? pieces[first] : pieces[first].substr(equals + 1);
  for (size_t index = first + 1; index < end; ++index) text += ";" + pieces[index];
  return text;
}

}  // namespace

SourceDescription::SourceDescription(std::string text, std::string_view type)
    : text_(std::move(text)), server_(type == "0"), pieces_(validator::Split(text_, ';')) {}

SourceDescription::SourceDescription(std::string text, int16_t type)
    : SourceDescription(std::move(text), std::to_string(type)) {}

std::string SourceDescription::Value(size_t index) const {
  return validator::Piece(validator::Split(validator::Piece(pieces_, index), '='), 1);
}

std::vector<std::string> SourceDescription::Secrets() const {
  std::vector<std::string> secrets;
  for (size_t index = 0; index < pieces_.size(); ++index) {
    if (!IsSecretPiece(pieces_, server_, index)) continue;
    // The value as the check reads it, and all that the writer meant by it.
    std::string whole = SecretText(pieces_, index, SecretEnd(pieces_, index));
    if (pieces_[index].find('=') != std::string::npos && Value(index) != whole) {
      secrets.push_back(Value(index));
    }
    secrets.push_back(std::move(whole));
  }
  return secrets;
}

std::string SourceDescription::Masked() const {
  std::string text;
  for (size_t index = 0; index < pieces_.size(); ++index) {
    if (index > 0) text += ';';
    const std::string& piece = pieces_[index];
    if (!IsSecretPiece(pieces_, server_, index)) {
      text += piece;
      continue;
    }
    const size_t equals = piece.find('=');
    if (equals != std::string::npos) text += piece.substr(0, equals + 1);
    text += ado::kSecretMark;
    index = SecretEnd(pieces_, index) - 1;
  }
  // Another value may hold a secret too.
  return ado::Masked(std::move(text), Secrets());
}

std::vector<std::string> ConnectionStringSecrets(const std::string& connectionString) {
  try {
    return ado::ConnectionString::Parse(connectionString).Secrets();
  } catch (const Error&) {
    return SourceDescription(connectionString, "").Secrets();
  }
}

std::string MaskSecrets(std::string text, const std::vector<std::string>& secrets) {
  return ado::Masked(std::move(text), secrets);
}

std::string MaskedConnectionString(const std::string& connectionString) {
  try {
    return ado::ConnectionString::Parse(connectionString).MaskedText();
  } catch (const Error&) {
    return "(a connection string that cannot be read)";
  }
}

}  // namespace zelvik
