#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelvik/Api.h"

namespace zelvik {

// A source description as a check reads it: pieces separated by ";", each
// "label=value", counted from 0. The labels are not read, only the position
// counts, and piece 0 is never read at all.
class ZELVIK_API SourceDescription {
 public:
  // `type` as the check is given it: "0" a database server, "1" a desktop
  // database file, "2" a workbook; any other text is no known type.
  SourceDescription(std::string text, std::string_view type);
  SourceDescription(std::string text, int16_t type);

  const std::string& Text() const noexcept { return text_; }
  // Every ";" splits; the empty text has no pieces at all.
  const std::vector<std::string>& Pieces() const noexcept { return pieces_; }
  // The value of piece `index`: the text between its first "=" and the
  // next "=" or its end. Fails with errc::SubscriptOutOfRange when there is
  // no such piece or it holds no "=".
  std::string Value(size_t index) const;

  // Type "1" and "2": the file, piece 1.
  std::string File() const { return Value(1); }
  // Type "0": the server, database, user and password, pieces 1 to 4.
  std::string Server() const { return Value(1); }
  std::string Database() const { return Value(2); }
  std::string User() const { return Value(3); }
  std::string Password() const { return Value(4); }

  // The values that are secrets: type "0"'s password, whatever its label,
  // and that of every piece labelled as one (Pwd, or a label ending in
  // Password, without regard to case or blanks).
  std::vector<std::string> Secrets() const;
  // The description for output, each secret as "***" wherever it stands.
  // A secret runs on over the pieces after it that hold no "=", and over a
  // braced or quoted value to its closing mark: those are a ";" inside it.
  std::string Masked() const;

 private:
  std::string text_;
  bool server_;
  std::vector<std::string> pieces_;
};

// A connection string (of a result database) for output, each secret's
// value as "***"; one that cannot be read is shown as no text of it.
ZELVIK_API std::string MaskedConnectionString(const std::string& connectionString);
// The values of a connection string's keys that hold secrets, as the
// library reads them; for one that cannot be read, those of its pieces
// labelled as secrets.
ZELVIK_API std::vector<std::string> ConnectionStringSecrets(const std::string& connectionString);
// `text` with every occurrence of each secret as "***", the longest first:
// for a message that may echo one.
ZELVIK_API std::string MaskSecrets(std::string text, const std::vector<std::string>& secrets);

}  // namespace zelvik
